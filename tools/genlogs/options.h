// The command line of genlogs: the options of a run with their defaults in
// one place, the parser and the usage text. It writes no file.
#ifndef ORNIX_GENLOGS_OPTIONS_H_
#define ORNIX_GENLOGS_OPTIONS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ornix::genlogs {

struct GenOptions {
  // The folder the set is written to; created when missing.
  std::string folder;
  // The size of http.log in bytes; 0: no HTTP log.
  uint64_t httpBytes = uint64_t{100} << 20;
  // Fixes every random choice: the same seed and options give the same files.
  uint64_t seed = 1;
  // The span: `days` whole days from `firstDay` (days since 1 January 1970;
  // the default is 14 December 2026).
  int64_t firstDay = 20801;
  int32_t days = 7;
  uint32_t clients = 2000;  // distinct client addresses at most
  uint32_t logins = 500;    // distinct logins at most
  uint32_t sites = 20000;   // distinct site hosts at most
  // No locality: client and site drawn anew for every HTTP line.
  bool uniform = false;
  uint32_t dialLines = 200;  // 0: no dial log
  uint32_t mailLines = 300;  // 0: no mail log
  // Some HTTP byte counts with a fraction, for the program's exact path.
  bool fractions = false;
  // CR-LF line ends in every file.
  bool crlf = false;
};

enum class ParseResult {
  kRun,    // the options are complete
  kHelp,   // --help was given
  kError,  // `error` says what is wrong
};

// Reads `args` (the words after the program name) into `options`, which
// holds the defaults beforehand. Options take "--name=value" or "--name
// value"; exactly one word is not an option: the folder.
ParseResult parseOptions(std::span<const std::string_view> args, GenOptions& options,
                         std::string& error);

// Reads a size: a whole number of bytes, or one followed by K, M or G
// (times 1024, 1024^2, 1024^3; either case). Returns false for anything else
// or a size beyond 64 bits, leaving `bytes` untouched.
bool parseSize(std::string_view text, uint64_t& bytes);

// The text of --help.
extern const std::string_view kUsage;

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_OPTIONS_H_

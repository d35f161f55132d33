// The pieces the fuzz targets share: libFuzzer's entry point, the scratch
// folder of the process, cutting an input into the line pieces a log reader
// hands out, the settings and checks of the log reader targets, and the
// check that an input left no descriptor open. Owns no target; each
// fuzz/<target>_fuzzer.cc defines fuzzOneInput.
#ifndef ORNIX_FUZZ_FUZZ_SUPPORT_H_
#define ORNIX_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logs/line_reader.h"
#include "settings/run_settings.h"

namespace ornix::fuzz_support {

// One input of the target; defined by each target, called by libFuzzer's
// entry point (LLVMFuzzerTestOneInput) or the replay driver. `input` lives
// until it returns. A fault aborts.
void fuzzOneInput(std::string_view input);

// Reports the fault `what` with the input text it concerns, and aborts.
[[noreturn]] void fail(const char* what, std::string_view text = {});

// Writes `bytes` as the file `name` in the scratch folder of the process
// (replacing it) and returns its path. The folder is made on first use and
// removed, with everything in it, when the process ends normally.
std::string scratchFile(std::string_view name, std::string_view bytes);
// The path of the scratch folder, ending with "/".
const std::string& scratchFolder();

// Calls visit(std::span<char> piece) for each piece of `bytes` in order, cut
// as LineReader cuts a file: up to and including each "\n", at most
// LineReader::kMaxPiece characters. Each piece is a copy in a heap block of
// exactly its size, so that AddressSanitizer reports a parser that reads or
// writes past its line; it lives until visit returns.
template <typename Visit>
void forEachPiece(std::string_view bytes, Visit visit) {
  while (!bytes.empty()) {
    size_t length = bytes.find('\n');
    length = length == std::string_view::npos ? bytes.size() : length + 1;
    if (length > LineReader::kMaxPiece) length = LineReader::kMaxPiece;
    std::vector<char> piece(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
    visit(std::span<char>(piece));
    bytes.remove_prefix(length);
  }
}

// The year the log reader targets read their stamps in.
constexpr int kCurrentYear = 2026;

// The scan settings of the log reader targets: a full read over the
// built-in period, or fast positioning over 14 and 15 December 2026, when
// the seed logs begin.
ScanSettings readerSettings(ScanMode mode);

// Fails unless a read in `mode` of a log of `size` bytes counted what it
// read: all of it in full, at most all of it with fast positioning.
void checkScanned(ScanMode mode, double bytesScanned, size_t size);

// Notes the lowest free descriptor number at construction; check() fails,
// naming `what`, when it has moved, that is when something in between
// opened a file and kept it. The fuzzers run millions of inputs in one
// process, so one descriptor kept per input would soon run out.
class DescriptorCheck {
 public:
  explicit DescriptorCheck(const char* what);
  void check() const;

 private:
  const char* what_;
  int lowest_;
};

}  // namespace ornix::fuzz_support

#endif  // ORNIX_FUZZ_FUZZ_SUPPORT_H_

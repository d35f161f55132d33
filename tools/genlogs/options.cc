/*
 * Turns the words of the command line into a GenOptions. parseOptions walks them once, looks each
 * option up in the table kOptions and hands its value to the entry's function, which checks and
 * stores it; the whole numbers go through parseWhole, which parseSize uses as well. Parsing stops
 * at the first mistake with a message in `error`. A new option needs a field in GenOptions, a
 * table entry and a line in kUsage.
 */
#include "genlogs/options.h"

#include <array>
#include <charconv>
#include <limits>

#include "genlogs/calendar.h"
#include "genlogs/names.h"

namespace ornix::genlogs {

// The defaults quoted here repeat the initial values in GenOptions, and the exit codes those of
// main, so they must change together.
const std::string_view kUsage =
    "Usage: genlogs [options] FOLDER\n"
    "\n"
    "Writes a set of realistic gateway logs in time order, with matching group\n"
    "files and a main settings file, into FOLDER (created when missing):\n"
    "http.log, dial.log, mail.log, users.ini, ip.ini, mail.ini, pop3.reg and\n"
    "ornix.ini, so that \"ornix ini=FOLDER/ornix.ini full\" runs on them. Prints\n"
    "what the logs hold (lines, bytes, totals) on standard output. The same\n"
    "seed and options give the same files.\n"
    "\n"
    "Options (--name=value or --name value):\n"
    "  --http-size=SIZE   size of http.log: bytes, or a number with K, M or G\n"
    "                     (1024-based); 0: no HTTP log (default 100M)\n"
    "  --seed=N           the seed of every random choice (default 1)\n"
    "  --start=YYYY-MM-DD the first day of the logs (default 2026-12-14)\n"
    "  --days=N           the days the logs span (default 7)\n"
    "  --clients=N        client addresses at most (default 2000)\n"
    "  --logins=N         logins at most (default 500)\n"
    "  --sites=N          site hosts at most (default 20000)\n"
    "  --uniform          no locality: client and site drawn anew for every\n"
    "                     HTTP line (the worst case for look-ups)\n"
    "  --dial-lines=N     lines of dial.log; 0: no dial log (default 200)\n"
    "  --mail-lines=N     lines of mail.log; 0: no mail log (default 300)\n"
    "  --fractions        some HTTP byte counts with a fraction (.25, .5, .75)\n"
    "  --crlf             CR-LF line ends in every file\n"
    "  --help             this text\n"
    "\n"
    "Without --uniform the HTTP traffic is bursty, as a proxy sees it: a few\n"
    "clients browse at a time, each fetching a page and its objects from one\n"
    "site in a row; sites and clients follow a 1/rank law of popularity.\n"
    "Exit status: 0 done, 1 a file could not be written, 2 a bad option.\n";

namespace {

// Accepts a number only when it fills the whole text and lies within `low` to `high`. from_chars
// takes no leading blank or plus sign, and no minus for unsigned types, so "-1" fails rather than
// wraps; empty text and overflow come back through `ec`. `value` is written on success alone, so a
// refused word leaves the default in place.
template <typename T>
bool parseWhole(std::string_view text, T& value, T low, T high) {
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = v;
  return true;
}

// One entry of the table. `set` returns false for a value it refuses; for an option that takes no
// value it gets empty text.
struct Option {
  std::string_view name;
  bool takesValue;
  bool (*set)(GenOptions&, std::string_view value);
};

// Logins and sites are named in memory up front; lines are not.
constexpr uint32_t kMaxNames = 10'000'000;
constexpr uint32_t kMaxLines = 100'000'000;

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. The flags return the result of their assignment, which is true and so counts as
// accepted. The size 12 must follow the entries: a larger one would add entries with an empty
// name.
constexpr std::array<Option, 12> kOptions = {{
    {"--http-size", true,
     [](GenOptions& o, std::string_view v) { return parseSize(v, o.httpBytes); }},
    {"--seed", true,
     [](GenOptions& o, std::string_view v) {
       return parseWhole<uint64_t>(v, o.seed, 0, std::numeric_limits<uint64_t>::max());
     }},
    {"--start", true,
     [](GenOptions& o, std::string_view v) { return parseIsoDate(v, o.firstDay); }},
    {"--days", true,
     [](GenOptions& o, std::string_view v) { return parseWhole<int32_t>(v, o.days, 1, 36500); }},
    {"--clients", true,
     [](GenOptions& o, std::string_view v) {
       // The limit is 250 * 256 * 256 = 16384000; beyond it Names would cut the count down without
       // a message.
       return parseWhole<uint32_t>(v, o.clients, 1, Names::kMaxClients);
     }},
    {"--logins", true,
     [](GenOptions& o, std::string_view v) {
       return parseWhole<uint32_t>(v, o.logins, 1, kMaxNames);
     }},
    {"--sites", true,
     [](GenOptions& o, std::string_view v) {
       return parseWhole<uint32_t>(v, o.sites, 1, kMaxNames);
     }},
    {"--uniform", false, [](GenOptions& o, std::string_view) { return o.uniform = true; }},
    {"--dial-lines", true,
     [](GenOptions& o, std::string_view v) {
       return parseWhole<uint32_t>(v, o.dialLines, 0, kMaxLines);
     }},
    {"--mail-lines", true,
     [](GenOptions& o, std::string_view v) {
       return parseWhole<uint32_t>(v, o.mailLines, 0, kMaxLines);
     }},
    {"--fractions", false, [](GenOptions& o, std::string_view) { return o.fractions = true; }},
    {"--crlf", false, [](GenOptions& o, std::string_view) { return o.crlf = true; }},
}};

}  // namespace

bool parseSize(std::string_view text, uint64_t& bytes) {
  uint64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'k':
      case 'K':
        unit = uint64_t{1} << 10;
        break;
      case 'm':
      case 'M':
        unit = uint64_t{1} << 20;
        break;
      case 'g':
      case 'G':
        unit = uint64_t{1} << 30;
        break;
      default:
        break;
    }
  }
  // A unit other than 1 shows that a letter was found. A lone "M" leaves empty text, which
  // parseWhole refuses.
  if (unit != 1) text.remove_suffix(1);
  uint64_t n = 0;
  // Dividing the limit by the unit keeps n * unit within 64 bits: with G the highest n is
  // 17179869183, and one more would make 2^64.
  if (!parseWhole<uint64_t>(text, n, 0, std::numeric_limits<uint64_t>::max() / unit)) return false;
  bytes = n * unit;
  return true;
}

ParseResult parseOptions(std::span<const std::string_view> args, GenOptions& options,
                         std::string& error) {
  bool haveFolder = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Help wins over mistakes further on, but a mistake before it is reported first.
    if (arg == "--help" || arg == "-h") return ParseResult::kHelp;
    if (!arg.starts_with("--")) {
      if (haveFolder) {
        error = "more than one folder given: " + std::string(arg);
        return ParseResult::kError;
      }
      options.folder = arg;
      haveFolder = true;
      continue;
    }
    const size_t equals = arg.find('=');
    // Without "=" `equals` is npos and substr gives the whole word; with several, the first one
    // splits.
    const std::string_view name = arg.substr(0, equals);
    const Option* option = nullptr;
    for (const Option& o : kOptions) {
      if (o.name == name) option = &o;
    }
    if (option == nullptr) {
      error = "unknown option " + std::string(name);
      return ParseResult::kError;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      if (!option->takesValue) {
        error = std::string(name) + " takes no value";
        return ParseResult::kError;
      }
    } else if (option->takesValue) {
      if (i + 1 == args.size()) {
        error = std::string(name) + " needs a value";
        return ParseResult::kError;
      }
      // The next word is taken whatever it looks like: "--seed --help" reports a bad value for
      // --seed.
      value = args[++i];
    }
    // Values are stored as they are read: a repeated option overrides the earlier one, and after a
    // failure `options` keeps what was set before.
    if (!option->set(options, value)) {
      error = "bad value for " + std::string(name) + ": " + std::string(value);
      return ParseResult::kError;
    }
  }
  // An empty word counts as a folder above, so it has to be caught here too.
  if (!haveFolder || options.folder.empty()) {
    error = "no output folder given";
    return ParseResult::kError;
  }
  return ParseResult::kRun;
}

}  // namespace ornix::genlogs

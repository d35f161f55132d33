#include "run/words.h"

#include "base/ascii.h"
#include "base/date_time.h"
#include "base/whole_number.h"
#include "platform/paths.h"
#include "run/help.h"

namespace ornix {

namespace {

struct WordContext {
  const Word& word;
  const Today& today;
  // File names keep the case they were typed in where file names have case.
  std::string_view path() const {
    return fileNamesIgnoreCase() ? std::string_view(word.value) : std::string_view(word.rawValue);
  }
};

// A setter returns false when the word's value does not convert.
using Setter = bool (*)(RunSettings&, const WordContext&);

// The constant true lets a period rule return this call directly as its own result.
bool setPeriod(RunSettings& s, double begin, double end) {
  s.scan.period.begin = begin;
  s.scan.period.end = end;
  return true;
}

// The settings must already hold the current year, because the conversion reads the date relative
// to it.
bool setDateTime(double& field, const RunSettings& s, const WordContext& w) {
  return parseDateTime(w.word.value, s.scan.currentYear, field);
}

// A rule whose setter can return false needs an expected text, since applyWords hands that pointer
// on with the failure.
struct WordRule {
  std::string_view key;
  Setter apply;
  // For a word whose value must convert: what the value should look like.
  const char* expected = nullptr;
};

constexpr const char kExpectedDateTime[] =
    "expected day.month.year hour:minute:second, as in 1.04.2000 23:00:05";
constexpr const char kExpectedWholeNumber[] = "expected a whole number";
constexpr const char kExpectedThreads[] = "expected a whole number of threads, 0 for one per core";

constexpr const char kExpectedPath[] = "expected a path of at most 254 characters";
constexpr const char kExpectedFolder[] =
    "expected a folder of at most 255 characters, its final separator included";
static_assert(decltype(RunSettings::httplog)::kCapacity == 254 &&
              decltype(RunSettings::error)::kCapacity == 254);
static_assert(decltype(ReportSettings::outdir)::kCapacity == 255);

// A path into `field`, where it fits whole (pathFits).
template <std::size_t N>
bool setPath(FixedText<N>& field, std::string_view path, bool folder = false) {
  if (!pathFits(field, path, folder)) return false;
  field = path;
  return true;
}

constexpr WordRule kWordTable[] = {
    {"login",
     [](RunSettings& s, const WordContext& w) {
       s.scan.login = w.word.value;
       return true;
     }},
    {"ip",
     [](RunSettings& s, const WordContext& w) {
       s.scan.ip = w.word.value;
       return true;
     }},
    {"httplog", [](RunSettings& s, const WordContext& w) { return setPath(s.httplog, w.path()); },
     kExpectedPath},
    {"diallog", [](RunSettings& s, const WordContext& w) { return setPath(s.diallog, w.path()); },
     kExpectedPath},
    {"maillog", [](RunSettings& s, const WordContext& w) { return setPath(s.maillog, w.path()); },
     kExpectedPath},
    {"error", [](RunSettings& s, const WordContext& w) { return setPath(s.error, w.path()); },
     kExpectedPath},
    {"nodial",
     [](RunSettings& s, const WordContext&) {
       s.scan.dial = false;
       return true;
     }},
    {"dial",
     [](RunSettings& s, const WordContext&) {
       s.scan.dial = true;
       return true;
     }},
    {"cgi",
     [](RunSettings& s, const WordContext&) {
       s.report.format = ReportFormat::kHtml;
       s.report.cgi = true;
       return true;
     }},
    {"html",
     [](RunSettings& s, const WordContext&) {
       s.report.format = ReportFormat::kHtml;
       return true;
     }},
    {"text",
     [](RunSettings& s, const WordContext&) {
       s.report.format = ReportFormat::kText;
       return true;
     }},
    {"csv",
     [](RunSettings& s, const WordContext&) {
       s.report.format = ReportFormat::kCsv;
       return true;
     }},
    {"json",
     [](RunSettings& s, const WordContext&) {
       s.report.format = ReportFormat::kJson;
       return true;
     }},
    {"http",
     [](RunSettings& s, const WordContext&) {
       s.scan.http = true;
       return true;
     }},
    {"mail",
     [](RunSettings& s, const WordContext&) {
       s.scan.mail = true;
       return true;
     }},
    {"fast",
     [](RunSettings& s, const WordContext&) {
       s.scan.scanMode = ScanMode::kFast;
       return true;
     }},
    {"ini",
     [](RunSettings& s, const WordContext& w) {
       s.ini = w.path();
       return true;
     }},
    {"outdir",
     [](RunSettings& s, const WordContext& w) { return setPath(s.report.outdir, w.path(), true); },
     kExpectedFolder},
    {"begin",
     [](RunSettings& s, const WordContext& w) { return setDateTime(s.scan.period.begin, s, w); },
     kExpectedDateTime},
    {"end",
     [](RunSettings& s, const WordContext& w) { return setDateTime(s.scan.period.end, s, w); },
     kExpectedDateTime},
    {"today", [](RunSettings& s,
                 const WordContext& w) { return setPeriod(s, w.today.date, w.today.date + 1); }},
    {"week",
     [](RunSettings& s, const WordContext& w) {
       return setPeriod(s, w.today.date - (w.today.dayOfWeek - 1), w.today.date);
     }},
    {"month",
     [](RunSettings& s, const WordContext& w) {
       return setPeriod(s, w.today.date - w.today.dayOfMonth + 1, w.today.date);
     }},
    {"days",
     [](RunSettings& s, const WordContext& w) {
       int32_t days = 0;
       if (!parseWholeNumber(w.word.value, days)) return false;
       return setPeriod(s, w.today.date - days, w.today.date);
     },
     kExpectedWholeNumber},
    {"threads",
     [](RunSettings& s, const WordContext& w) {
       int32_t threads = 0;
       if (!parseWholeNumber(w.word.value, threads) || threads < 0) return false;
       s.scan.threads = threads;
       return true;
     },
     kExpectedThreads},
    {"full",
     [](RunSettings& s, const WordContext&) {
       s.scan.dial = true;
       s.scan.mail = true;
       s.scan.http = true;
       return true;
     }},
};

// "--help" is not listed because applyWords answers it with a different, longer text.
constexpr std::string_view kHelpWords[] = {"?", "/?", "-h", "help"};

const WordRule* findRule(std::string_view key) {
  for (const WordRule& rule : kWordTable) {
    if (rule.key == key) return &rule;
  }
  // Null means an unknown word, which the caller skips rather than treats as a failure.
  return nullptr;
}

bool isHelpWord(std::string_view key) {
  for (std::string_view help : kHelpWords) {
    if (key == help) return true;
  }
  return false;
}

}  // namespace

Word splitWord(std::string_view word) {
  Word result;
  const size_t equals = word.find('=');
  // Without "=" the position is npos, and substr then takes the whole word as the key.
  const std::string_view key = word.substr(0, equals);
  result.rawValue = equals == std::string_view::npos ? "" : word.substr(equals + 1);
  for (char c : key) result.key += foldAscii(c);
  for (char c : result.rawValue) result.value += foldAscii(c);
  return result;
}

WordsResult applyWords(int pass, std::span<const std::string> words, const Today& today,
                       RunSettings& settings, std::string& out) {
  WordsResult result;
  for (const std::string& typed : words) {
    const Word word = splitWord(typed);
    // In pass 2 a help word falls through to the table, finds no rule and is skipped, so the usage
    // text is not written twice.
    if (pass == 1 && isHelpWord(word.key)) {
      printUsage(settings, out);
      continue;
    }
    if (pass == 1 && word.key == "--help") {
      printHelp(settings, out);
      continue;
    }
    if (pass == 1 && word.key == "--version") {
      printVersion(out);
      // Words before this one have already changed the settings; those after it are not looked at.
      result.outcome = WordsOutcome::kVersion;
      return result;
    }
    const WordRule* rule = findRule(word.key);
    if (rule == nullptr) {
      // "default" is unknown too: the usage text offers it for a run on the
      // settings file alone, which any unknown word gives.
      if (pass == 1 && word.key != "default") result.unknownWords.push_back(typed);
      continue;
    }
    if (!rule->apply(settings, WordContext{word, today})) {
      // Changes made by earlier words stay in the settings; nothing is rolled back.
      result.outcome = WordsOutcome::kInvalid;
      result.badWord = typed;
      result.expected = rule->expected;
      return result;
    }
  }
  return result;
}

}  // namespace ornix

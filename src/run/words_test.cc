#include "run/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/version.h"

namespace ornix {
namespace {

// Monday 21 December 2026.
const Today kMonday{static_cast<double>(encodeDate(2026, 12, 21)), 1, 21};

// Sets only the year, matching kMonday; the other fields show the initial values of the block.
RunSettings defaults() {
  RunSettings s;
  s.scan.currentYear = 2026;
  return s;
}

// "html" and "days=" both give an empty value, so after the split a missing "=" cannot be told
// from an empty value. In "a=b=C" the second "=" belongs to the value.
TEST(WordsTest, SplitWordLowersAndSplitsAtFirstEquals) {
  struct Case {
    std::string_view word, key, value, rawValue;
  };
  constexpr Case kCases[] = {
      {"LOGIN=Admin", "login", "admin", "Admin"},
      {"html", "html", "", ""},
      {"Begin=1.04.2000 23:00:05", "begin", "1.04.2000 23:00:05", "1.04.2000 23:00:05"},
      {"a=b=C", "a", "b=c", "b=C"},
      {"days=", "days", "", ""},
      {"=x", "", "x", "x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    const Word w = splitWord(c.word);
    EXPECT_EQ(c.key, w.key);
    EXPECT_EQ(c.value, w.value);
    EXPECT_EQ(c.rawValue, w.rawValue);
  }
}

// Mixed capitals in keys and values show what is folded: the login filter is lowered, while the
// paths keep their case. The last two words have no rule and must neither stop the pass nor write
// output.
TEST(WordsTest, WordTableSetsTheSettings) {
  RunSettings s = defaults();
  std::string out;
  const std::vector<std::string> words = {
      "LOGIN=Admin", "ip=10.0.0.5",  "httplog=/Logs/Http.log", "diallog=D.log", "maillog=M.log",
      "error=E.log", "Html",         "fast",    "ini=/etc/Other.ini", "outdir=Out/",
      "mail",        "unknown=word", "default"};
  EXPECT_EQ(WordsOutcome::kProceed, applyWords(1, words, kMonday, s, out).outcome);
  EXPECT_EQ("", out);
  EXPECT_EQ("admin", s.scan.login.view());
  EXPECT_EQ("10.0.0.5", s.scan.ip.view());
  EXPECT_EQ("/Logs/Http.log", s.httplog.view());  // file names keep their case
  EXPECT_EQ("D.log", s.diallog.view());
  EXPECT_EQ("M.log", s.maillog.view());
  EXPECT_EQ("E.log", s.error.view());
  EXPECT_EQ("/etc/Other.ini", s.ini);
  EXPECT_EQ("Out/", s.report.outdir.view());
  EXPECT_EQ(ReportFormat::kHtml, s.report.format);
  EXPECT_EQ(ScanMode::kFast, s.scan.scanMode);
  EXPECT_EQ(1, s.scan.mail);
  EXPECT_EQ(1, s.runSwitch);
}

// Each pair sets the same field twice or mixes a group word with a single one. "full" then
// "nodial" ends with dial off, because "nodial" undoes that part of the group.
TEST(WordsTest, LaterWordsWin) {
  struct Case {
    std::vector<std::string> words;
    ReportFormat format;
    bool cgi, dial;
  };
  const Case kCases[] = {
      {{"html", "text"}, ReportFormat::kText, 0, 0},
      {{"cgi", "html"}, ReportFormat::kHtml, 1, 0},  // the cgi flag stays set
      {{"nodial", "dial"}, ReportFormat::kText, 0, 1},
      {{"dial", "nodial"}, ReportFormat::kText, 0, 0},
      {{"full", "nodial"}, ReportFormat::kText, 0, 0},
      {{"html", "csv"}, ReportFormat::kCsv, 0, 0},
      {{"cgi", "JSON"}, ReportFormat::kJson, 1, 0},
      {{"json", "csv", "text"}, ReportFormat::kText, 0, 0},
  };
  for (const Case& c : kCases) {
    // A fresh block for each case keeps a flag such as cgi from leaking into the next one.
    RunSettings s = defaults();
    std::string out;
    applyWords(1, c.words, kMonday, s, out);
    EXPECT_EQ(c.format, s.report.format);
    EXPECT_EQ(c.cgi, s.report.cgi);
    EXPECT_EQ(c.dial, s.scan.dial);
  }
}

// Overlong values are shortened, not refused: 100 letters leave 63 in the login filter and 50
// digits leave 45 in the address filter.
TEST(WordsTest, LongValuesAreCutToTheirField) {
  RunSettings s = defaults();
  std::string out;
  const std::vector<std::string> words = {"login=" + std::string(100, 'a'),
                                          "ip=" + std::string(50, '1')};
  applyWords(1, words, kMonday, s, out);
  EXPECT_EQ(std::string(63, 'a'), s.scan.login.view());
  EXPECT_EQ(std::string(45, '1'), s.scan.ip.view());  // an IPv6 address fits
}

// The dates stand for whole days, so the begin and end can be compared exactly. For the Thursday
// case, t + 3 less 4 - 1 days gives t; for "month" on the 21st, t - 21 + 1 gives t - 20.
// "days=$10" is hexadecimal and goes back 16 days. A lone "begin" leaves the built-in end in
// place.
TEST(WordsTest, PeriodWords) {
  const double t = kMonday.date;
  struct Case {
    Today today;
    std::string word;
    double begin, end;
  };
  const Case kCases[] = {
      {kMonday, "today", t, t + 1},
      {kMonday, "week", t, t},  // on a Monday the week starts today
      {Today{t + 3, 4, 24}, "week", t, t + 3},
      {Today{t + 6, 7, 27}, "week", t, t + 6},  // Sunday
      {kMonday, "month", t - 20, t},
      {Today{t + 11, 5, 1}, "month", t + 11, t + 11},  // the first of the month
      {kMonday, "days=7", t - 7, t},
      {kMonday, "days=0", t, t},
      {kMonday, "days=-2", t + 2, t},  // begin after end: nothing is in the period
      {kMonday, "days=$10", t - 16, t},
      {kMonday, "begin=1.04.2000 23:00:05", encodeDateTime(2000, 4, 1, 23, 0, 5, 0),
       encodeDateTime(2100, 1, 1, 0, 0, 0, 0)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    RunSettings s = defaults();
    std::string out;
    const std::vector<std::string> words = {c.word};
    // A failed assertion leaves the whole test, since the period would mean nothing after a
    // refused word.
    ASSERT_EQ(WordsOutcome::kProceed, applyWords(1, words, c.today, s, out).outcome);
    EXPECT_EQ(c.begin, s.scan.period.begin);
    EXPECT_EQ(c.end, s.scan.period.end);
  }
}

// A path is never cut: a cut path names another file (the folder's pages
// would land beside it, under prefixed names).
TEST(WordsTest, PathsLongerThanTheirFieldAreRefused) {
  const std::string dir = "/" + std::string(252, 'd');  // 253 characters
  struct Case {
    std::string word;
    const char* expected;  // null: taken whole
  };
  const char* kPath = "expected a path of at most 254 characters";
  const char* kFolder = "expected a folder of at most 255 characters, its final separator included";
  const Case kCases[] = {
      {"httplog=" + dir + "x", nullptr}, {"diallog=" + dir + "xy", kPath},
      {"maillog=" + dir + "xy", kPath},  {"error=" + dir + "x", nullptr},
      {"error=" + dir + "xy", kPath},    {"outdir=" + dir + "x/", nullptr},
      {"outdir=" + dir + "x", nullptr},  // the separator the run adds fits
      {"outdir=" + dir + "xy", kFolder}, {"outdir=" + dir + "xy/", kFolder},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word.substr(0, 8) + std::to_string(c.word.size()));
    RunSettings s = defaults();
    std::string out;
    const WordsResult r = applyWords(1, std::vector<std::string>{c.word}, kMonday, s, out);
    const std::string value = c.word.substr(c.word.find('=') + 1);
    const std::string taken = c.word.starts_with("outdir")    ? std::string(s.report.outdir.view())
                              : c.word.starts_with("error")   ? std::string(s.error.view())
                              : c.word.starts_with("httplog") ? std::string(s.httplog.view())
                              : c.word.starts_with("diallog") ? std::string(s.diallog.view())
                                                              : std::string(s.maillog.view());
    if (c.expected == nullptr) {
      EXPECT_EQ(WordsOutcome::kProceed, r.outcome);
      EXPECT_EQ(value, taken);
    } else {
      EXPECT_EQ(WordsOutcome::kInvalid, r.outcome);
      EXPECT_STREQ(c.expected, r.expected);
      EXPECT_EQ(c.word, r.badWord);
      EXPECT_EQ("", taken);
    }
  }
}

// The bad word stands between two login words: "a" must remain, which shows that the earlier word
// was applied and the later one never reached. "end" and "DAYS" have no "=", so their empty value
// fails to convert just as "end=" does.
TEST(WordsTest, BadPeriodValueStopsAtItsWord) {
  for (const char* bad : {"Begin=31.02.2000", "end=", "end", "days=x", "days=1.5", "DAYS"}) {
    SCOPED_TRACE(bad);
    RunSettings s = defaults();
    std::string out;
    const std::vector<std::string> words = {"login=a", bad, "login=b"};
    const WordsResult r = applyWords(1, words, kMonday, s, out);
    EXPECT_EQ(WordsOutcome::kInvalid, r.outcome);
    // The word comes back with its capitals, so a message can quote what was typed.
    EXPECT_EQ(bad, r.badWord);
    EXPECT_EQ("a", s.scan.login.view());
  }
}

// Zero is the lowest accepted count, and "$10" is read as hexadecimal 16. "threads=-1" is a valid
// whole number, yet the rule refuses it.
TEST(WordsTest, ThreadsTakeAWholeNumberFromZeroOn) {
  struct Case {
    const char* word;
    int32_t threads;
  };
  for (const Case& c : {Case{"threads=0", 0}, Case{"THREADS=16", 16}, Case{"threads=$10", 16},
                        Case{"threads=1", 1}}) {
    SCOPED_TRACE(c.word);
    RunSettings s = defaults();
    std::string out;
    EXPECT_EQ(WordsOutcome::kProceed, applyWords(1, {{c.word}}, kMonday, s, out).outcome);
    EXPECT_EQ(c.threads, s.scan.threads);
  }
  for (const char* bad : {"threads=-1", "threads=x", "threads", "threads=1.5"}) {
    SCOPED_TRACE(bad);
    RunSettings s = defaults();
    std::string out;
    const WordsResult r = applyWords(1, {{bad}}, kMonday, s, out);
    EXPECT_EQ(WordsOutcome::kInvalid, r.outcome);
    // Compares the characters, because the hint is a plain C string and its address says nothing
    // about the text.
    EXPECT_STREQ("expected a whole number of threads, 0 for one per core", r.expected);
    // The built-in 0 is still there, so a refused value did not reach the field.
    EXPECT_EQ(0, s.scan.threads);
  }
}

// "help=x" counts as help because only the key is compared. The outcome is still to proceed: it is
// the cleared run switch, not the outcome, that tells the caller to stop.
TEST(WordsTest, HelpWordsPrintUsageInThePassOneOnly) {
  for (const char* help : {"?", "/?", "-h", "help", "HELP", "--help", "help=x"}) {
    SCOPED_TRACE(help);
    RunSettings s = defaults();
    std::string out;
    const std::vector<std::string> words = {"html", help};
    EXPECT_EQ(WordsOutcome::kProceed, applyWords(1, words, kMonday, s, out).outcome);
    EXPECT_EQ(0, s.runSwitch);
    // Position 0 means that the output starts with the banner; a banner further down would fail.
    EXPECT_EQ(0u, out.find("Tavrin Log Analyzer 2.11"));

    // The same words on a fresh block in pass 2 leave the run switch set and write nothing.
    RunSettings second = defaults();
    std::string none;
    applyWords(2, words, kMonday, second, none);
    EXPECT_EQ(1, second.runSwitch);
    EXPECT_EQ("", none);
  }
}

// "default" is left out of the list in either case, as the check uses the folded key. "=x" has an
// empty key, which no rule matches, so it is listed.
TEST(WordsTest, TheFirstPassListsTheUnknownWordsAsTyped) {
  RunSettings s = defaults();
  std::string out;
  const std::vector<std::string> words = {"bgein=19.05.2015", "default", "Fromat=HTML", "DEFAULT",
                                          "html", "=x"};
  const WordsResult first = applyWords(1, words, kMonday, s, out);
  EXPECT_EQ(WordsOutcome::kProceed, first.outcome);
  EXPECT_EQ((std::vector<std::string>{"bgein=19.05.2015", "Fromat=HTML", "=x"}),
            first.unknownWords);
  // Only pass 1 fills the list, so running both passes reports an unknown word once.
  EXPECT_TRUE(applyWords(2, words, kMonday, s, out).unknownWords.empty());
}

// "html" follows the version word and must have no effect, so the format is still text.
TEST(WordsTest, VersionStopsThePass) {
  RunSettings s = defaults();
  std::string out;
  const std::vector<std::string> words = {"--version", "html"};
  EXPECT_EQ(WordsOutcome::kVersion, applyWords(1, words, kMonday, s, out).outcome);
  EXPECT_EQ("ornix " + std::string(kVersion) + "\nTavrin Log Analyzer 2.11\n", out);
  EXPECT_EQ(ReportFormat::kText, s.report.format);
}

// Pins the values that hold when neither a word nor a settings file sets a field. The period
// checked here comes from the block itself, since no defaults function is called on it.
TEST(WordsTest, DefaultsOfTheBlock) {
  const RunSettings s = defaults();
  EXPECT_EQ("", s.httplog.view());
  EXPECT_EQ("", s.error.view());
  EXPECT_EQ(1, s.scan.http);
  EXPECT_EQ(0, s.scan.dial);
  EXPECT_EQ(0, s.scan.mail);
  EXPECT_EQ(ReportFormat::kText, s.report.format);
  EXPECT_EQ(SortOrder::kNone, s.report.sortOrder);
  EXPECT_EQ(0, s.scan.url);
  EXPECT_EQ(1024, s.report.kb);
  EXPECT_EQ(1, s.scan.urlLevel);
  EXPECT_EQ(encodeDateTime(1900, 1, 1, 0, 0, 0, 0), s.scan.period.begin);
  EXPECT_EQ(encodeDateTime(2100, 1, 1, 0, 0, 0, 0), s.scan.period.end);
  EXPECT_EQ("ornix.ini", s.ini);
}

}  // namespace
}  // namespace ornix

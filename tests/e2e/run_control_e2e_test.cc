// The program's start: usage text, help words, --version, exit statuses and
// the error log, seen from outside.
#include <gtest/gtest.h>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

// Compared byte for byte with the program's output, both whole and as the start of the long help,
// so the wording and even the blank before the line break after "31.12.2100"'s neighbour
// "1.01.2000 00:00:00" count.
constexpr char kUsage[] =
    "Tavrin Log Analyzer 2.11 - ornix, a traffic analyser for the gateway's logs\n"
    "\n"
    "sample: login=admin ip=127.0.0.1 Begin=\"1.04.2000 23:00:05\" END=\"1.05.2000 23:00:05\"\n"
    "httplog      - http log filename, default \"http.log\"\n"
    "login        - filter for login, default \"*\"\n"
    "ip           - filter for ip-address, default \"*\"\n"
    "begin        - begin date an time, default \"1.01.2000 00:00:00\" \n"
    "end          - end date an time, default \"31.12.2100 00:00:00\"\n"
    "today        - statistic for today\n"
    "week         - statistic for current week, start in monday\n"
    "days=n       - statistic for last n days, today included\n"
    "html         - report in html-format\n"
    "cgi          - add header \"Content-type: text/html\" in html-report, use for cgi-mode\n"
    "http         - parse http.log\n"
    "dial         - parse dial.log\n"
    "mail         - parse mail.log\n"
    "full         - parse http.log,mail.log and dial.log\n"
    "fast         - enable fast search in log (only for serial log's!), default disabled\n"
    "ini=file.ini - change main ini-file, default ornix.ini\n"
    "outdir=path   - set output directory for report surfing statistic\n"
    "? or /? or -h or help or no parameters - type this text\n"
    "default - all keys default and reading from ornix.ini\n";

TEST(RunControlE2eTest, NoWordsOrAHelpWordPrintsTheUsageAndNothingElse) {
  // The empty list is a start with no words. In the third case -h stands between two valid words,
  // so a help word must win wherever it is, and over an error log named after it.
  const std::vector<std::vector<std::string>> kCases = {
      {}, {"help"}, {"login=x", "-h", "error=errors.log"}, {"/?"}, {"?"}};
  for (const auto& words : kCases) {
    // A new folder for each case, so that an error log created by one case cannot be taken for the
    // work of the next.
    TempFolder dir;
    const RunResult r = runOrnix(words, dir.path());
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(kUsage, r.out);
    EXPECT_EQ("", r.err);  // no settings file was looked for
    EXPECT_FALSE(fileExists(dir.file("errors.log")));
  }
}

// --help: the usage text as the help words print it, then what it leaves out.
TEST(RunControlE2eTest, LongHelpStartsWithTheUsageText) {
  TempFolder dir;
  // In capitals, to check that the word is matched without regard to case.
  const RunResult r = runOrnix({"--HELP", "error=errors.log"}, dir.path());
  EXPECT_EQ(0, r.status);
  // An assertion, not an expectation: substr below throws if the output is shorter than the usage
  // text.
  ASSERT_EQ(0u, r.out.find(kUsage));
  // sizeof counts the closing zero byte, which is not printed; one less is the text's length, and
  // the rest starts right after it.
  const std::string more = r.out.substr(sizeof kUsage - 1);
  for (const char* word : {"month ", "text ", "nodial ", "diallog=", "maillog=", "error=",
                           "Exit status: 0", "ornix(1)"}) {
    EXPECT_NE(std::string::npos, more.find(word)) << word;
  }
  EXPECT_EQ("", r.err);
  EXPECT_FALSE(fileExists(dir.file("errors.log")));
}

TEST(RunControlE2eTest, VersionPrintsTheVersionAndTheBanner) {
  TempFolder dir;
  const RunResult r = runOrnix({"--version", "error=errors.log"}, dir.path());
  EXPECT_EQ(0, r.status);
  // ORNIX_VERSION is joined to its neighbours by the compiler and so has to be a string literal.
  // The banner's 2.11 is separate from it and also opens the usage text.
  EXPECT_EQ("ornix " ORNIX_VERSION "\nTavrin Log Analyzer 2.11\n", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_FALSE(fileExists(dir.file("errors.log")));
}

TEST(RunControlE2eTest, AnInvalidValueStopsTheRunAndSaysWhatWasExpected) {
  struct Case {
    const char* word;
    const char* expected;
  };
  // Three ways to be invalid: a well-formed date that does not exist (February 2000 has 29 days),
  // no date at all, and a number with a letter left over, which must not pass as 7.
  constexpr Case kCases[] = {
      {"Begin=31.02.2000",
       "expected day.month.year hour:minute:second, as in 1.04.2000 23:00:05\n"},
      {"end=yesterday", "expected day.month.year hour:minute:second, as in 1.04.2000 23:00:05\n"},
      {"days=7x", "expected a whole number\n"},
  };
  for (const Case& c : kCases) {
    TempFolder dir;
    const RunResult r = runOrnix({c.word, "error=errors.log"}, dir.path());
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("", r.out);
    // The whole of standard error is compared, so the message comes once, with nothing after it,
    // and repeats the word as typed, capital B included.
    EXPECT_EQ("Error: invalid value in word \"" + std::string(c.word) + "\"\n" + c.expected, r.err);
    EXPECT_FALSE(fileExists(dir.file("errors.log")));
  }
}

TEST(RunControlE2eTest, TheErrorLogIsCreatedAnew) {
  TempFolder dir;
  writeFile(dir.file("none.log"), "");  // an empty HTTP log
  // If the run appended to the log, this text would still be found below.
  writeFile(dir.file("errors.log"), "old content\n");
  const RunResult r =
      runOrnix({"error=errors.log", "ini=" + dir.file("none.ini"), "httplog=none.log"}, dir.path());
  EXPECT_EQ(0, r.status);
  // Tells a log created anew from one that was merely removed.
  EXPECT_TRUE(fileExists(dir.file("errors.log")));
  EXPECT_EQ(std::string::npos, readFile(dir.file("errors.log")).find("old content"));
}

TEST(RunControlE2eTest, AnErrorLogThatCannotBeCreatedIsAWarningOnly) {
  TempFolder dir;
  writeFile(dir.file("none.log"), "");  // an empty HTTP log
  // Neither missing nor missing/dir exists, so the file cannot be created even by a user with full
  // rights.
  const RunResult r = runOrnix({"error=" + dir.file("missing/dir/errors.log"),
                                "ini=" + dir.file("none.ini"), "httplog=none.log"},
                               dir.path());
  EXPECT_EQ(0, r.status);
  // Searched for, not compared whole, because the absent none.ini brings a message of its own on
  // standard error.
  EXPECT_NE(std::string::npos, r.err.find("Warning: cannot create error log " +
                                          asWordPath(dir.file("missing/dir/errors.log")) +
                                          ": No such file or directory\n"));
}

}  // namespace
}  // namespace ornix::e2e

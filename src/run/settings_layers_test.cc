#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "platform/paths.h"
#include "run/words.h"
#include "settings/ini_file.h"
#include "settings/run_settings.h"
#include "settings/settings_file.h"
#include "support/settings_fields.h"

namespace ornix {
namespace {

using namespace test_support;  // the field accessors and enum values of the tables

// Monday 21 December 2026.
const Today kMonday{static_cast<double>(encodeDate(2026, 12, 21)), 1, 21};

RunSettings builtIn() {
  RunSettings s;
  s.scan.currentYear = 2026;
  return s;
}

// The three layers as a run applies them: built-in values, the first pass
// over the words, the settings file, the second pass.
RunSettings layered(std::string_view fileText, const std::vector<std::string>& words) {
  RunSettings s = builtIn();
  std::string out;
  applyWords(1, words, kMonday, s, out);
  applySettingsFile(IniFile(fileText), s);
  applyWords(2, words, kMonday, s, out);
  return s;
}

TEST(SettingsLayersTest, TheCommandLineWinsOverTheFile) {
  struct Case {
    std::string_view text;
    std::vector<std::string> words;
    test_support::SettingsField field;
    int expected;
  };
  const Case kCases[] = {
      {"[report]\nformat=cgi", {"text"}, kFormat, kText},
      {"[report]\nformat=cgi", {}, kFormat, kHtml},
      {"[report]\nformat=HTML", {}, kFormat, kText},
      {"[report]\nhttp=0", {"http"}, kHttp, 1},
      {"[report]\nhttp=0", {}, kHttp, 0},
      {"[report]\ndial=0", {}, kDial, 0},
      {"[report]\ndial=2", {"dial"}, kDial, 1},
      {"[report]\ndial=1", {"nodial"}, kDial, 0},
      {"[report]\nmail=0", {"full"}, kMail, 1},
      {"[report]\nsortOrder=Name", {"default"}, kSortOrder, kNone},
      {"[global]\nscanmode=slow", {"fast"}, kScanMode, kFast},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, c.field.get(layered(c.text, c.words)));
  }
  // A filter given in the file keeps its capitals; one given as a word is
  // lowered, and so is a path where file names ignore case (Windows).
  EXPECT_EQ("Admin", layered("[report]\nlogin=Admin", {}).scan.login.view());
  EXPECT_EQ("admin", layered("[report]\nlogin=Boss", {"LOGIN=Admin"}).scan.login.view());
  EXPECT_EQ(fileNamesIgnoreCase() ? "/tmp/h.log" : "/tmp/H.log",
            layered("[global]\nLogDirectory=/x/", {"httplog=/tmp/H.log"}).httplog.view());
}

}  // namespace
}  // namespace ornix

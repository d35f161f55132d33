#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"
#include "run/date_time.h"
#include "run/words.h"
#include "tests/support/temp_folder.h"

namespace ornix {
namespace {

// Monday 21 December 2026.
const Today kMonday{static_cast<double>(encodeDate(2026, 12, 21)), 1, 21};

RunSettings builtIn() {
  RunSettings s;
  applyDefaults(s, 2026);
  return s;
}

RunSettings afterFile(std::string_view fileText) {
  RunSettings s = builtIn();
  applySettingsFile(IniFile(fileText), s);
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

TEST(SettingsFileTest, AnEmptyFileAppliesEveryDefault) {
  const RunSettings s = afterFile("");
  const std::string sep(1, preferredSeparator());
  const std::string logs = sep + "Program Files" + sep + "Tavrin Pro" + sep + "logs" + sep;
  EXPECT_EQ(logs + "http.log", s.httplog.view());
  EXPECT_EQ(logs + "dial.log", s.diallog.view());
  EXPECT_EQ(logs + "mail.log", s.maillog.view());
  EXPECT_EQ("errors.log", s.error.view());
  EXPECT_EQ("report" + sep, s.outdir.view());
  EXPECT_EQ("Tavrin", s.ServerName.view());
  EXPECT_EQ("/", s.ServerURL.view());
  EXPECT_EQ(encodeDateTime(2000, 1, 1, 0, 0, 0, 0), s.begin);
  EXPECT_EQ(encodeDateTime(2100, 12, 31, 0, 0, 0, 0), s.end);
  EXPECT_EQ("", s.login.view());
  EXPECT_EQ("", s.ip.view());
  EXPECT_EQ(1, s.http);
  EXPECT_EQ(1, s.dial);
  EXPECT_EQ(1, s.mail);
  EXPECT_EQ(0, s.fast);
  EXPECT_EQ(kFormatText, s.format);
  EXPECT_EQ(0, s.cgi);
  EXPECT_EQ(1024, s.kb);
  EXPECT_EQ(0, s.shownull);
  EXPECT_EQ(1, s.urlLevel);
  EXPECT_EQ(0, s.alias);
  EXPECT_EQ(kSortTraffic, s.sortOrder);
  EXPECT_EQ(1, s.url);
  EXPECT_EQ("#BDFDF0", s.pagecolor.view());
  EXPECT_EQ("#000000", s.textcolor.view());
  EXPECT_EQ("#CCCCCC", s.headercolor.view());
  EXPECT_EQ("#FFFFFF", s.tablecolor.view());
  EXPECT_EQ("#000000", s.tabletextcolor.view());
}

TEST(SettingsFileTest, NumberSwitchAndWordKeys) {
  struct Case {
    std::string_view text;
    int32_t RunSettings::*field;
    int32_t before;  // the field's value before the file is read
    int32_t after;
  };
  const Case kCases[] = {
      {"[report]\ndial=2", &RunSettings::dial, 0, 0},
      {"[report]\ndial=0", &RunSettings::dial, 0, 0},
      {"[report]\ndial=0", &RunSettings::dial, 1, 1},
      {"[report]\ndial=$1", &RunSettings::dial, 0, 1},
      {"[global]\ndial=1\n[report]\ndial=0", &RunSettings::dial, 0, 0},
      {"[report]\ndial=x", &RunSettings::dial, 0, 1},  // malformed: the default 1
      {"[report]\nmail=0", &RunSettings::mail, 0, 0},
      {"[report]\nmail=1", &RunSettings::mail, 0, 1},
      {"[report]\nalias=1", &RunSettings::alias, 0, 1},
      {"[report]\nalias=2", &RunSettings::alias, 0, 0},
      {"[report]\nalias=0", &RunSettings::alias, 1, 1},
      {"[report]\nhttp=0", &RunSettings::http, 1, 0},
      {"[report]\nhttp=0x0", &RunSettings::http, 1, 0},
      {"[report]\nhttp=2", &RunSettings::http, 1, 1},
      {"[report]\nhttp=1", &RunSettings::http, 0, 0},
      {"[report]\nhttp=", &RunSettings::http, 1, 1},
      {"[report]\nurl=2", &RunSettings::url, 1, 0},
      {"[report]\nurl=0x1", &RunSettings::url, 0, 1},
      {"[report]\nurl=x", &RunSettings::url, 0, 1},
      {"[report]\nkb=0x400", &RunSettings::kb, 7, 1024},
      {"[report]\nkb=$400", &RunSettings::kb, 7, 1024},
      {"[report]\nkb=1k", &RunSettings::kb, 7, 1024},
      {"[report]\nkb=1000", &RunSettings::kb, 7, 1000},
      {"[report]\nkb=0", &RunSettings::kb, 7, 1024},
      {"[report]\nkb=-1", &RunSettings::kb, 7, 1024},
      {"[global]\nkb=1000", &RunSettings::kb, 7, 1024},
      {"[report]\nshownull=5", &RunSettings::shownull, 0, 5},
      {"[report]\nurlLevel=3", &RunSettings::urlLevel, 1, 3},
      {"[global]\nscanmode=fast", &RunSettings::fast, 0, 1},
      {"[global]\nscanmode=FAST", &RunSettings::fast, 0, 0},
      {"[global]\nscanmode=full", &RunSettings::fast, 1, 1},
      {"[report]\nformat=HTML", &RunSettings::format, kFormatText, kFormatText},
      {"[report]\nformat=html", &RunSettings::format, kFormatText, kFormatHtml},
      {"[report]\nformat=cgi", &RunSettings::format, kFormatText, kFormatHtml},
      {"[report]\nformat=cgi", &RunSettings::cgi, 0, 1},
      {"[report]\nformat=html", &RunSettings::cgi, 0, 0},
      {"[report]\nformat=text", &RunSettings::format, kFormatCgi, kFormatText},
      {"[report]\nformat=text", &RunSettings::cgi, 1, 1},
      {"[report]\nformat=", &RunSettings::format, kFormatHtml, kFormatHtml},
      {"[report]\nsortOrder=Name", &RunSettings::sortOrder, kSortNone, kSortNone},
      {"[report]\nsortOrder=name", &RunSettings::sortOrder, kSortNone, kSortName},
      {"[report]\nsortOrder=none", &RunSettings::sortOrder, kSortName, kSortNone},
      {"[report]\nsortOrder=traffic", &RunSettings::sortOrder, kSortNone, kSortTraffic},
      {"[report]\nsortOrder=", &RunSettings::sortOrder, kSortName, kSortName},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    RunSettings s = builtIn();
    s.*c.field = c.before;
    applySettingsFile(IniFile(c.text), s);
    EXPECT_EQ(c.after, s.*c.field);
  }
}

TEST(SettingsFileTest, TextKeys) {
  using Field = std::string_view (*)(const RunSettings&);
  struct Case {
    std::string text;
    Field field;
    std::string expected;
  };
  const Field httplog = [](const RunSettings& s) { return s.httplog.view(); };
  const Field diallog = [](const RunSettings& s) { return s.diallog.view(); };
  const Field maillog = [](const RunSettings& s) { return s.maillog.view(); };
  const Field error = [](const RunSettings& s) { return s.error.view(); };
  const Field login = [](const RunSettings& s) { return s.login.view(); };
  const Field ip = [](const RunSettings& s) { return s.ip.view(); };
  const Case kCases[] = {
      {"[global]\nLogDirectory=D:\\logs", httplog, "D:\\logshttp.log"},
      {"[global]\nLogDirectory=./\nhttp=h.log", httplog, "./h.log"},
      {"[global]\nLogDirectory=./\ndial=d.log", diallog, "./d.log"},
      {"[global]\nLogDirectory=./\nmail=m.log", maillog, "./m.log"},
      {"[global]\nLogDirectory=\nhttp=h.log", httplog, "h.log"},
      {"[global]\nLogDirectory=" + std::string(250, 'd') + "/", httplog,
       std::string(250, 'd') + "/htt"},
      {"[global]\nLogDirectory=/var/log/\nerrors=e.log", error, "e.log"},
      {"[report]\nlogin=Admin", login, "Admin"},
      {"[report]\nlogin=" + std::string(70, 'a'), login, std::string(63, 'a')},
      {"[report]\nip=10.0.0.11", ip, "10.0.0.11"},
      {"[global]\noutputDirectory=out/", [](const RunSettings& s) { return s.outdir.view(); },
       "out/"},
      {"[global]\nServerName=Gate", [](const RunSettings& s) { return s.ServerName.view(); },
       "Gate"},
      {"[global]\nServerURL=http://gate/", [](const RunSettings& s) { return s.ServerURL.view(); },
       "http://gate/"},
      {"[html]\npagecolor=white", [](const RunSettings& s) { return s.pagecolor.view(); },
       "white"},
      {"[html]\ntextcolor=#123456", [](const RunSettings& s) { return s.textcolor.view(); },
       "#123456"},
      {"[html]\nheadercolor=#EEEEEE", [](const RunSettings& s) { return s.headercolor.view(); },
       "#EEEEEE"},
      {"[html]\ntablecolor=\"#ABCDEF0123456789\"",
       [](const RunSettings& s) { return s.tablecolor.view(); }, "#ABCDEF01234567"},
      {"[html]\ntabletextcolor=red", [](const RunSettings& s) { return s.tabletextcolor.view(); },
       "red"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, c.field(afterFile(c.text)));
  }
}

TEST(SettingsFileTest, PeriodKeys) {
  const RunSettings s =
      afterFile("[report]\nbegin=1.04.2000 23:00:05\nend=31.02.2000\n[global]\nend=1.1.2001");
  EXPECT_EQ(encodeDateTime(2000, 4, 1, 23, 0, 5, 0), s.begin);
  EXPECT_EQ(encodeDateTime(2100, 12, 31, 0, 0, 0, 0), s.end);
}

TEST(SettingsFileTest, TheCommandLineWinsOverTheFile) {
  struct Case {
    std::string_view text;
    std::vector<std::string> words;
    int32_t RunSettings::*field;
    int32_t expected;
  };
  const Case kCases[] = {
      {"[report]\nformat=cgi", {"text"}, &RunSettings::format, kFormatText},
      {"[report]\nformat=cgi", {}, &RunSettings::format, kFormatHtml},
      {"[report]\nformat=HTML", {}, &RunSettings::format, kFormatText},
      {"[report]\nhttp=0", {"http"}, &RunSettings::http, 1},
      {"[report]\nhttp=0", {}, &RunSettings::http, 0},
      {"[report]\ndial=0", {}, &RunSettings::dial, 0},
      {"[report]\ndial=2", {"dial"}, &RunSettings::dial, 1},
      {"[report]\ndial=1", {"nodial"}, &RunSettings::dial, 0},
      {"[report]\nmail=0", {"full"}, &RunSettings::mail, 1},
      {"[report]\nsortOrder=Name", {"default"}, &RunSettings::sortOrder, kSortNone},
      {"[global]\nscanmode=slow", {"fast"}, &RunSettings::fast, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, layered(c.text, c.words).*c.field);
  }
  // A filter given in the file keeps its capitals; one given as a word is
  // lowered.
  EXPECT_EQ("Admin", layered("[report]\nlogin=Admin", {}).login.view());
  EXPECT_EQ("admin", layered("[report]\nlogin=Boss", {"LOGIN=Admin"}).login.view());
  EXPECT_EQ("/tmp/H.log",
            layered("[global]\nLogDirectory=/x/", {"httplog=/tmp/H.log"}).httplog.view());
}

TEST(SettingsFileTest, WhereTheSettingsFileIsLookedFor) {
  testing::TempFolder program;
  testing::TempFolder elsewhere;
  program.write("other.ini", "[global]\nServerName=Beside the program\n");
  std::filesystem::create_directory(elsewhere.path() + "conf");
  elsewhere.write("conf/ornix.ini", "[global]\nServerName=In conf\n");
  struct Case {
    std::string ini;
    LoadStatus status;
    std::string serverName;
    std::string pop3;
  };
  const Case kCases[] = {
      {"other.ini", LoadStatus::kLoaded, "Beside the program", program.path() + "pop3.reg"},
      {elsewhere.path() + "conf/ornix.ini", LoadStatus::kLoaded, "In conf",
       elsewhere.path() + "conf/pop3.reg"},
      {"ornix.ini", LoadStatus::kMissing, "", program.path() + "pop3.reg"},
      {elsewhere.path() + "conf/none.ini", LoadStatus::kMissing, "",
       elsewhere.path() + "conf/pop3.reg"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ini);
    RunSettings s = builtIn();
    s.ini = c.ini;
    StatsStore store;
    MailAddressMap map;
    std::string messages;
    EXPECT_EQ(c.status, readSettingsFile(program.path(), s, store, map, messages));
    EXPECT_EQ(c.serverName, s.ServerName.view());
    EXPECT_EQ(c.pop3, s.pop3.view());
  }
}

TEST(SettingsFileTest, AMissingFileChangesNoSettingAndNamesItself) {
  testing::TempFolder program;
  program.write("users.ini", "[Office]\nanna=Anna\n");
  RunSettings s = builtIn();
  s.ini = "other.ini";
  StatsStore store;
  MailAddressMap map;
  std::string messages;
  EXPECT_EQ(LoadStatus::kMissing, readSettingsFile(program.path(), s, store, map, messages));
  EXPECT_EQ("Error: file other.ini not found! All options set default.\n\n", messages);
  EXPECT_EQ("", s.httplog.view());
  EXPECT_EQ("", s.error.view());
  EXPECT_EQ(0, s.dial);
  EXPECT_EQ(kSortNone, s.sortOrder);
  EXPECT_EQ(0, s.url);
  EXPECT_EQ(encodeDateTime(1900, 1, 1, 0, 0, 0, 0), s.begin);
  EXPECT_TRUE(store.userGroups().empty());
}

}  // namespace
}  // namespace ornix

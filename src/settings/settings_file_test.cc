/*
 * Checks how the text of a settings file becomes a RunSettings, and which file is read in the
 * first place. Most tests start from builtIn(), hand an IniFile made from a literal to
 * applySettingsFile and compare single fields, so no disk is involved. The last two go through
 * readSettingsFile with temporary folders, because there the location of the file decides the
 * outcome. Three states must be kept apart: the built-in values, the defaults that applying a file
 * writes for absent keys, and the values a file gives.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/diagnostics.h"
#include "platform/paths.h"
#include "support/settings_fields.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

using namespace test_support;  // the field accessors and enum values of the tables

// The starting point before a file is applied. The year is a constant, so results do not depend on
// the day the tests run.
RunSettings builtIn() {
  RunSettings s;
  s.scan.currentYear = 2026;
  return s;
}

// Drops the list of refused values that applySettingsFile returns. A test that needs that list
// calls applySettingsFile itself.
RunSettings afterFile(std::string_view fileText) {
  RunSettings s = builtIn();
  applySettingsFile(IniFile(fileText), s);
  return s;
}

// An empty file is not the same as a missing one. Here each absent key writes its default, for
// example url becomes 1 and the period begins in 2000, whereas a missing file leaves url at 0 and
// the beginning in 1900.
TEST(SettingsFileTest, AnEmptyFileAppliesEveryDefault) {
  const RunSettings s = afterFile("");
  const std::string sep(1, preferredSeparator());
  // Ends with the separator because directory and log name are joined as they stand, with nothing
  // put between them.
  const std::string logs = sep + "Program Files" + sep + "Tavrin Pro" + sep + "logs" + sep;
  EXPECT_EQ(logs + "http.log", s.httplog.view());
  EXPECT_EQ(logs + "dial.log", s.diallog.view());
  EXPECT_EQ(logs + "mail.log", s.maillog.view());
  EXPECT_EQ("errors.log", s.error.view());
  EXPECT_EQ("report" + sep, s.report.outdir.view());
  EXPECT_EQ("Tavrin", s.report.ServerName.view());
  EXPECT_EQ("/", s.report.ServerURL.view());
  EXPECT_EQ(encodeDateTime(2000, 1, 1, 0, 0, 0, 0), s.scan.period.begin);
  EXPECT_EQ(encodeDateTime(2100, 12, 31, 0, 0, 0, 0), s.scan.period.end);
  EXPECT_EQ("", s.scan.login.view());
  EXPECT_EQ("", s.scan.ip.view());
  EXPECT_EQ(1, s.scan.http);
  EXPECT_EQ(1, s.scan.dial);
  EXPECT_EQ(1, s.scan.mail);
  EXPECT_EQ(ScanMode::kFull, s.scan.scanMode);
  EXPECT_EQ(ReportFormat::kText, s.report.format);
  EXPECT_EQ(0, s.report.cgi);
  EXPECT_EQ(1024, s.report.kb);
  EXPECT_EQ(0, s.report.shownull);
  EXPECT_EQ(1, s.scan.urlLevel);
  EXPECT_EQ(0, s.report.alias);
  EXPECT_EQ(SortOrder::kTraffic, s.report.sortOrder);
  EXPECT_EQ(1, s.scan.url);
  EXPECT_EQ(0, s.scan.threads);
  EXPECT_EQ(0, s.report.charts);
  EXPECT_EQ("#BDFDF0", s.report.pagecolor.view());
  EXPECT_EQ("#000000", s.report.textcolor.view());
  EXPECT_EQ("#CCCCCC", s.report.headercolor.view());
  EXPECT_EQ("#FFFFFF", s.report.tablecolor.view());
  EXPECT_EQ("#000000", s.report.tabletextcolor.view());
}

TEST(SettingsFileTest, NumberSwitchAndWordKeys) {
  // One key, tried against one field. A row whose before and after are equal can show that the key
  // leaves the field alone, which a row starting from another value could not tell from writing
  // that same value.
  struct Case {
    std::string_view text;
    // Gives access to the field as an int, so numbers, switches and enum values share one table.
    test_support::SettingsField field;
    int before;  // the field's value before the file is read
    int after;
  };
  // Several keys act in one direction only. In [report], dial=1 switches on but dial=0 leaves a 1
  // standing, while http=0 switches off and http=1 leaves a 0 standing. Likewise scanmode=full
  // does not undo kFast, and format=cgi sets both kHtml and the cgi field, which format=text then
  // leaves at 1. A key in the wrong section counts as absent, so kb=1000 under [global] turns the
  // 7 into the default 1024.
  const Case kCases[] = {
      {"[report]\ndial=2", kDial, 0, 0},
      {"[report]\ndial=0", kDial, 0, 0},
      {"[report]\ndial=0", kDial, 1, 1},
      {"[report]\ndial=$1", kDial, 0, 1},
      {"[global]\ndial=1\n[report]\ndial=0", kDial, 0, 0},
      {"[report]\ndial=x", kDial, 0, 1},  // malformed: the default 1
      {"[report]\nmail=0", kMail, 0, 0},
      {"[report]\nmail=1", kMail, 0, 1},
      {"[report]\nalias=1", kAlias, 0, 1},
      {"[report]\nalias=2", kAlias, 0, 0},
      {"[report]\nalias=0", kAlias, 1, 1},
      {"[report]\nhttp=0", kHttp, 1, 0},
      {"[report]\nhttp=0x0", kHttp, 1, 0},
      {"[report]\nhttp=2", kHttp, 1, 1},
      {"[report]\nhttp=1", kHttp, 0, 0},
      {"[report]\nhttp=", kHttp, 1, 1},
      {"[report]\nurl=2", kUrl, 1, 0},
      {"[report]\nurl=0x1", kUrl, 0, 1},
      {"[report]\nurl=x", kUrl, 0, 1},
      {"[report]\nkb=0x400", kKb, 7, 1024},
      {"[report]\nkb=$400", kKb, 7, 1024},
      {"[report]\nkb=1k", kKb, 7, 1024},
      {"[report]\nkb=1000", kKb, 7, 1000},
      {"[report]\nkb=0", kKb, 7, 1024},
      {"[report]\nkb=-1", kKb, 7, 1024},
      {"[global]\nkb=1000", kKb, 7, 1024},
      {"[report]\nshownull=5", kShownull, 0, 1},
      {"[report]\nurlLevel=3", kUrlLevel, 1, 3},
      {"[report]\nthreads=4", kThreads, 0, 4},
      {"[report]\nthreads=1", kThreads, 4, 1},
      {"[report]\nthreads=0", kThreads, 4, 0},
      {"[report]\nthreads=-2", kThreads, 4, 0},  // no count below 0: the default
      {"[report]\nthreads=x", kThreads, 4, 0},
      {"[global]\nthreads=4", kThreads, 4, 0},
      {"[report]\ncharts=1", kCharts, 0, 1},
      {"[report]\ncharts=0x1", kCharts, 0, 1},
      {"[report]\ncharts=0", kCharts, 1, 0},
      {"[report]\ncharts=2", kCharts, 1, 0},  // only 1 charts
      {"[report]\ncharts=yes", kCharts, 1, 0},
      {"[html]\ncharts=1", kCharts, 0, 0},
      {"[global]\nscanmode=fast", kScanMode, kFull, kFast},
      {"[global]\nscanmode=FAST", kScanMode, kFull, kFull},
      {"[global]\nscanmode=full", kScanMode, kFast, kFast},
      {"[report]\nformat=HTML", kFormat, kText, kText},
      {"[report]\nformat=html", kFormat, kText, kHtml},
      {"[report]\nformat=cgi", kFormat, kText, kHtml},
      {"[report]\nformat=cgi", kCgi, 0, 1},
      {"[report]\nformat=html", kCgi, 0, 0},
      {"[report]\nformat=text", kFormat, kHtml, kText},
      {"[report]\nformat=text", kCgi, 1, 1},
      {"[report]\nformat=", kFormat, kHtml, kHtml},
      {"[report]\nformat=csv", kFormat, kText, kCsv},
      {"[report]\nformat=json", kFormat, kHtml, kJson},
      {"[report]\nformat=JSON", kFormat, kText, kText},
      {"[report]\nformat=json", kCgi, 1, 1},
      {"[report]\nsortOrder=Name", kSortOrder, kNone, kNone},
      {"[report]\nsortOrder=name", kSortOrder, kNone, kName},
      {"[report]\nsortOrder=none", kSortOrder, kName, kNone},
      {"[report]\nsortOrder=traffic", kSortOrder, kNone, kTraffic},
      {"[report]\nsortOrder=", kSortOrder, kName, kName},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    RunSettings s = builtIn();
    // Must come before the file is applied, since the rows test what the key does to a value
    // already there.
    c.field.set(s, c.before);
    applySettingsFile(IniFile(c.text), s);
    EXPECT_EQ(c.after, c.field.get(s));
  }
}

// An unknown word leaves its field alone, and the caller learns of it only through the returned
// list. Matching is case-sensitive, so Fast is reported although fast is taken.
TEST(SettingsFileTest, WordKeysTellTheValuesTheyDoNotTake) {
  RunSettings s = builtIn();
  const std::vector<RefusedValue> unrecognised = applySettingsFile(
      IniFile("[global]\nscanmode=Fast\n[report]\nformat=HTML\nsortOrder=Name\n"), s);
  // Stops the test on a wrong count, as the lines below index the list.
  ASSERT_EQ(3u, unrecognised.size());
  EXPECT_EQ("scanmode", unrecognised[0].key);
  EXPECT_EQ("Fast", unrecognised[0].value);
  EXPECT_EQ("format", unrecognised[1].key);
  EXPECT_EQ("HTML", unrecognised[1].value);
  EXPECT_EQ("sortOrder", unrecognised[2].key);
  EXPECT_EQ("Name", unrecognised[2].value);
  // Every word a key takes, and an empty value, pass in silence.
  for (const char* text : {"[global]\nscanmode=full\n[report]\nformat=cgi\nsortOrder=none",
                           "[global]\nscanmode=fast\n[report]\nformat=text\nsortOrder=name",
                           "[report]\nformat=html\nsortOrder=traffic", "[report]\nformat=\n"}) {
    SCOPED_TRACE(text);
    // The settings carry over from one text to the next, which does no harm here because only the
    // returned list is checked.
    EXPECT_TRUE(applySettingsFile(IniFile(text), s).empty());
  }
}

// A path too long for its field is refused, the key's default holding: a
// path cut to its field would name another file.
TEST(SettingsFileTest, PathsLongerThanTheirFieldAreRefused) {
  const RunSettings defaults = afterFile("");
  // 1 + 250 + 1 characters, so adding "ab" gives 254, the longest log path taken, and "abc" gives
  // 255, one too many.
  const std::string dir = "/" + std::string(250, 'd') + "/";  // 252 characters
  struct Case {
    std::string text;
    // Otherwise the name under which the refusal is reported. For a log file it also mentions
    // LogDirectory, since the length tested is that of the joined path.
    std::string key;  // "": taken
    std::string_view (*field)(const RunSettings&);
    std::string path;  // the path the file gives
  };
  const auto http = [](const RunSettings& s) { return s.httplog.view(); };
  const auto errors = [](const RunSettings& s) { return s.error.view(); };
  const auto outdir = [](const RunSettings& s) { return s.report.outdir.view(); };
  // The rows with LogDirectory name all three logs. Left out, dial would fall back to dial.log,
  // giving 252 + 8 = 260 characters and a second refusal, and the count of one below would fail.
  // An output directory without a closing separator may have 254 characters, and one that already
  // ends in it 255.
  const Case kCases[] = {
      {"[global]\nLogDirectory=" + dir + "\nhttp=ab\ndial=ab\nmail=ab\n", "", http, dir + "ab"},
      {"[global]\nLogDirectory=" + dir + "\nhttp=abc\ndial=ab\nmail=ab\n",
       "http (after LogDirectory)", http, dir + "abc"},
      {"[global]\nerrors=" + dir + "ab\n", "", errors, dir + "ab"},
      {"[global]\nerrors=" + dir + "abc\n", "errors", errors, dir + "abc"},
      // Room for the separator the run adds.
      {"[global]\noutputDirectory=" + dir + "ab\n", "", outdir, dir + "ab"},
      {"[global]\noutputDirectory=" + dir + "abc\n", "outputDirectory", outdir, dir + "abc"},
      {"[global]\noutputDirectory=" + dir + "ab/\n", "", outdir, dir + "ab/"},
      {"[global]\noutputDirectory=" + dir + "abc/\n", "outputDirectory", outdir, dir + "abc/"},
  };
  for (const Case& c : kCases) {
    // The key and the length identify a row. The text itself would bury the message under 250
    // repeated letters.
    SCOPED_TRACE(c.key + " " + std::to_string(c.path.size()));
    RunSettings s = builtIn();
    const std::vector<RefusedValue> refused = applySettingsFile(IniFile(c.text), s);
    if (c.key.empty()) {
      EXPECT_TRUE(refused.empty());
      EXPECT_EQ(c.path, c.field(s));
    } else {
      ASSERT_EQ(1u, refused.size());
      EXPECT_EQ(c.key, refused[0].key);
      EXPECT_EQ(c.path, refused[0].value);
      // The output directory may fill 255 characters, its separator included, while the other
      // paths stop at 254.
      EXPECT_EQ(c.field == outdir ? 255u : 254u, refused[0].longest);
      // A refused path leaves the field as an empty file would set it, not empty and not
      // shortened.
      EXPECT_EQ(c.field(defaults), c.field(s));
    }
  }
}

TEST(SettingsFileTest, TextKeys) {
  using Field = std::string_view (*)(const RunSettings&);
  struct Case {
    std::string text;
    Field field;
    // Owns its text, because one row takes it from a settings object that is gone once the table
    // is built.
    std::string expected;
  };
  const Field httplog = [](const RunSettings& s) { return s.httplog.view(); };
  const Field diallog = [](const RunSettings& s) { return s.diallog.view(); };
  const Field maillog = [](const RunSettings& s) { return s.maillog.view(); };
  const Field error = [](const RunSettings& s) { return s.error.view(); };
  const Field login = [](const RunSettings& s) { return s.scan.login.view(); };
  const Field ip = [](const RunSettings& s) { return s.scan.ip.view(); };
  // LogDirectory is put before the log names unchanged, so D:\logs gives D:\logshttp.log, and it
  // does not affect errors. Given but empty, it means no directory, unlike an absent key. Text
  // that is not a path is cut instead of refused: 70 letters of login become 63, and the quoted
  // colour loses its quotes and shrinks from 17 characters to 15.
  const Case kCases[] = {
      {"[global]\nLogDirectory=D:\\logs", httplog, "D:\\logshttp.log"},
      {"[global]\nLogDirectory=./\nhttp=h.log", httplog, "./h.log"},
      {"[global]\nLogDirectory=./\ndial=d.log", diallog, "./d.log"},
      {"[global]\nLogDirectory=./\nmail=m.log", maillog, "./m.log"},
      {"[global]\nLogDirectory=\nhttp=h.log", httplog, "h.log"},
      // Too long for the field whole: refused, not cut.
      {"[global]\nLogDirectory=" + std::string(250, 'd') + "/", httplog,
       std::string(afterFile("").httplog.view())},
      {"[global]\nLogDirectory=/var/log/\nerrors=e.log", error, "e.log"},
      {"[report]\nlogin=Admin", login, "Admin"},
      {"[report]\nlogin=" + std::string(70, 'a'), login, std::string(63, 'a')},
      {"[report]\nip=10.0.0.11", ip, "10.0.0.11"},
      {"[global]\noutputDirectory=out/",
       [](const RunSettings& s) { return s.report.outdir.view(); }, "out/"},
      {"[global]\nServerName=Gate", [](const RunSettings& s) { return s.report.ServerName.view(); },
       "Gate"},
      {"[global]\nServerURL=http://gate/",
       [](const RunSettings& s) { return s.report.ServerURL.view(); }, "http://gate/"},
      {"[html]\npagecolor=white", [](const RunSettings& s) { return s.report.pagecolor.view(); },
       "white"},
      {"[html]\ntextcolor=#123456", [](const RunSettings& s) { return s.report.textcolor.view(); },
       "#123456"},
      {"[html]\nheadercolor=#EEEEEE",
       [](const RunSettings& s) { return s.report.headercolor.view(); }, "#EEEEEE"},
      {"[html]\ntablecolor=\"#ABCDEF0123456789\"",
       [](const RunSettings& s) { return s.report.tablecolor.view(); }, "#ABCDEF01234567"},
      {"[html]\ntabletextcolor=red",
       [](const RunSettings& s) { return s.report.tabletextcolor.view(); }, "red"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // The settings object is a temporary that lasts until the comparison is done, so the view
    // taken from it must not be kept any longer.
    EXPECT_EQ(c.expected, c.field(afterFile(c.text)));
  }
}

// Dates are read as day.month.year, so 1.04.2000 is the first of April. The end falls back to its
// default because February has no 31st day, and the valid end under [global] does not step in for
// it.
TEST(SettingsFileTest, PeriodKeys) {
  const RunSettings s =
      afterFile("[report]\nbegin=1.04.2000 23:00:05\nend=31.02.2000\n[global]\nend=1.1.2001");
  EXPECT_EQ(encodeDateTime(2000, 4, 1, 23, 0, 5, 0), s.scan.period.begin);
  EXPECT_EQ(encodeDateTime(2100, 12, 31, 0, 0, 0, 0), s.scan.period.end);
}

TEST(SettingsFileTest, WhereTheSettingsFileIsLookedFor) {
  test_support::TempFolder program;
  test_support::TempFolder elsewhere;
  program.write("other.ini", "[global]\nServerName=Beside the program\n");
  std::filesystem::create_directory(elsewhere.path() + "conf");
  elsewhere.write("conf/ornix.ini", "[global]\nServerName=In conf\n");
  struct Case {
    // A bare name is looked for in the program's folder, and a full path is used as it is. The
    // plain ornix.ini is therefore missing, although a file of that name lies in the other folder.
    std::string ini;
    LoadStatus status;
    // Empty for a missing file, where applying defaults would have given Tavrin.
    std::string serverName;
    // Lies beside the settings file's location and is filled in even when that file is missing. No
    // pop3.reg is created here, so the path does not depend on one existing.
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
    Diagnostics messages;
    InputFiles inputs;
    EXPECT_EQ(c.status, readSettingsFile(program.path(), s, store, map, inputs, messages));
    EXPECT_EQ(c.serverName, s.report.ServerName.view());
    EXPECT_EQ(c.pop3, s.pop3.view());
  }
}

TEST(SettingsFileTest, AMissingFileChangesNoSettingAndNamesItself) {
  test_support::TempFolder program;
  // A group file that could be read, so the empty group list at the end shows that it is skipped
  // when the settings file is missing.
  program.write("users.ini", "[Office]\nanna=Anna\n");
  RunSettings s = builtIn();
  s.ini = "other.ini";
  StatsStore store;
  MailAddressMap map;
  Diagnostics messages;
  InputFiles inputs;
  EXPECT_EQ(LoadStatus::kMissing, readSettingsFile(program.path(), s, store, map, inputs, messages));
  // The message gives the name as it was set in ini, without the folder searched.
  EXPECT_EQ("Error: file other.ini not found! All options set default.\n\n", messages.text());
  // From here on the expected values are those of builtIn(), not the defaults of an empty file:
  // the error log is "" instead of errors.log, and the sort order kNone instead of kTraffic.
  EXPECT_EQ("", s.httplog.view());
  EXPECT_EQ("", s.error.view());
  EXPECT_EQ(0, s.scan.dial);
  EXPECT_EQ(SortOrder::kNone, s.report.sortOrder);
  EXPECT_EQ(0, s.scan.url);
  EXPECT_EQ(encodeDateTime(1900, 1, 1, 0, 0, 0, 0), s.scan.period.begin);
  EXPECT_TRUE(store.userGroups().empty());
}

}  // namespace
}  // namespace ornix

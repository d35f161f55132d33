/*
 * Runs one small, hand-made set of statistics through the CSV and JSON exports and compares the
 * complete texts. The fixture fills the store, the dial list, the log outcomes and the totals;
 * each test then adjusts settings or totals, calls model and builds an ExportContext from the
 * result. Two tests call the renderers directly, and the last goes through writeExportReport to
 * see where the text is sent.
 */
#include "report/export_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/error_log.h"
#include "report/csv_report.h"
#include "report/json_report.h"

namespace ornix {
namespace {

// A run with one user group file (a member that the logs never name, a
// formula-like alias, a name with a comma), computers without a group file,
// a fraction of a byte, a visited site and a dial connection.
class ExportReportTest : public ::testing::Test {
 protected:
  // The groups and members are added first, then the visits, and finishScans closes the store.
  // boris is a member of no group here, and the expected tables list him under "Others, all",
  // while ghost has an entry without traffic. Computers get no group, so theirs stays empty.
  ExportReportTest() {
    settings.scan.period.begin = encodeDateTime(2026, 12, 14, 0, 0, 0, 0);
    settings.scan.period.end = encodeDateTime(2026, 12, 15, 12, 30, 0, 0);
    settings.scan.dial = true;
    settings.scan.url = true;
    settings.report.ServerName = "Office";
    GroupStat& staff = store.addGroup(ClientList::kUsers, "Staff");
    store.addMember(staff, "anna", "=Anna, desk 1");
    store.addMember(staff, "ghost", "");
    store.addGroup(ClientList::kUsers, "Others, all");
    visit(ClientList::kUsers, "anna", "http://a.example/", 100.5L);
    visit(ClientList::kUsers, "boris", "http://b.example/", 2048);
    visit(ClientList::kComputers, "10.0.0.7", "http://a.example/", 100.5L);
    store.finishScans();
    // The parts are deliberately not normalised: 1 h 59 min 125 s is 3600 + 3540 + 125 = 7265
    // seconds, the same as 02:01:05.
    DialStat& dial = dials.emplace_back();  // carried: 02:01:05
    dial.name = "ISP";
    dial.hours = 1;
    dial.minutes = 59;
    dial.seconds = 125;
    dial.dials = 2;
    // One log that was opened and read compressed, and one that failed to open, so that both kinds
    // of outcome appear in the reports.
    logs.push_back(LogOutcome{"http", "/logs/http.log.gz", true, "", true, ""});
    logs.push_back(LogOutcome{"dial", "/logs/dial.log", false, "No such file or directory", false, ""});
    totals.errorCount = 1;
    // The totals are set by hand and not summed from the visits, though this one matches the
    // users' traffic: 100.5 + 2048.
    totals.totalReceived = 2148.5L;
    totals.dialHours = 2;
    totals.dialMinutes = 1;
    totals.dialSeconds = 5;
  }

  // A new entry for each call, so nothing carries over from the visit before. The same traffic is
  // recorded once for a user and once for a computer, because the two lists are kept apart.
  void visit(ClientList list, std::string_view key, std::string_view site, long double bytes) {
    LogEntry entry;
    entry.received = bytes;
    entry.site = site;
    entry.siteSet = true;
    store.newrec(key, list, entry, true, errors);
  }

  // prepareReport is given the settings and totals as they stand at the call, so a test changes
  // them before it calls this.
  ReportModel model() { return prepareReport(settings.scan, settings.report, store, dials, totals); }

  RunSettings settings;
  ErrorLog errors;
  StatsStore store;
  DialConnections dials;
  RunTotals totals;
  std::vector<LogOutcome> logs;
};

TEST_F(ExportReportTest, CsvTables) {
  settings.report.format = ReportFormat::kCsv;
  // Kept in a named variable because the context holds only a reference to the model.
  const ReportModel m = model();
  const ExportContext context{settings.scan, settings.report, m, logs};
  std::string csv;
  renderCsvReport(context, csv);
  // The eight mail amounts, which follow http_received and http_sent; no visit of the fixture sets
  // them. Each row has 17 columns, so a record's row ends with three empty ones for dial_seconds,
  // dials and value, while the log and run rows fill only the last. The alias that starts with "="
  // gets an apostrophe in front, so that a spreadsheet takes it as text, and fields with a comma
  // are quoted.
  const std::string zeros8 = "0,0,0,0,0,0,0,0";
  EXPECT_EQ(
      "kind,name,alias,group,http_received,http_sent,pop3_remote_bytes,pop3_remote_messages,"
      "pop3_local_bytes,pop3_local_messages,smtp_remote_bytes,smtp_remote_messages,"
      "smtp_local_bytes,smtp_local_messages,dial_seconds,dials,value\r\n"
      "computer,10.0.0.7,,,100.5,0," + zeros8 + ",,,\r\n"
      "user-group,Staff,,,100.5,0," + zeros8 + ",,,\r\n"
      "user-group,\"Others, all\",,,2048,0," + zeros8 + ",,,\r\n"
      "user,anna,\"'=Anna, desk 1\",Staff,100.5,0," + zeros8 + ",,,\r\n"
      "user,ghost,,Staff,0,0," + zeros8 + ",,,\r\n"
      "user,boris,,\"Others, all\",2048,0," + zeros8 + ",,,\r\n"
      "dial,ISP,,,,,,,,,,,,,7265,2,\r\n"
      "http-log,/logs/http.log.gz,,,,,,,,,,,,,,,read compressed\r\n"
      "dial-log,/logs/dial.log,,,,,,,,,,,,,,,cannot open: No such file or directory\r\n"
      "run,version,,,,,,,,,,,,,,,1\r\n"
      "run,server,,,,,,,,,,,,,,,Office\r\n"
      "run,period_begin,,,,,,,,,,,,,,,2026-12-14T00:00:00\r\n"
      "run,period_end,,,,,,,,,,,,,,,2026-12-15T12:30:00\r\n"
      "run,ip_filter,,,,,,,,,,,,,,,\r\n"
      "run,login_filter,,,,,,,,,,,,,,,\r\n"
      "run,sites_collected,,,,,,,,,,,,,,,1\r\n"
      "run,errors,,,,,,,,,,,,,,,1\r\n"
      "run,bytes_scanned,,,,,,,,,,,,,,,0\r\n"
      "run,total_received,,,,,,,,,,,,,,,2148.5\r\n"
      "run,total_sent,,,,,,,,,,,,,,,0\r\n"
      "run,pop3_received_bytes,,,,,,,,,,,,,,,0\r\n"
      "run,pop3_received_messages,,,,,,,,,,,,,,,0\r\n"
      "run,smtp_relay_bytes,,,,,,,,,,,,,,,0\r\n"
      "run,smtp_relay_messages,,,,,,,,,,,,,,,0\r\n"
      "run,smtp_received_bytes,,,,,,,,,,,,,,,0\r\n"
      "run,smtp_received_messages,,,,,,,,,,,,,,,0\r\n"
      "run,local_delivered_bytes,,,,,,,,,,,,,,,0\r\n"
      "run,local_delivered_messages,,,,,,,,,,,,,,,0\r\n"
      "run,dial_seconds,,,,,,,,,,,,,,,7265\r\n",
      csv);

  // The sites: each whole byte of a fraction counts (the detail pages' rule).
  std::string sites;
  // Rows come in the order of the main table, and ghost has none because there are no sites to
  // list. The 100.5 bytes of a.example appear as 100 here, although the main table keeps the
  // fraction.
  renderCsvSites(context, sites);
  EXPECT_EQ(
      "kind,name,group,site,bytes\r\n"
      "computer,10.0.0.7,,http://a.example/,100\r\n"
      "user-group,Staff,,http://a.example/,100\r\n"
      "user-group,\"Others, all\",,http://b.example/,2048\r\n"
      "user,anna,Staff,http://a.example/,100\r\n"
      "user,boris,\"Others, all\",http://b.example/,2048\r\n",
      sites);
}

TEST_F(ExportReportTest, JsonObject) {
  settings.report.format = ReportFormat::kJson;
  // Must be set before model is called. The list at the end of the object is then empty although
  // the fixture holds a connection, while the dial log's entry and the dial_seconds total remain.
  settings.scan.dial = false;  // no dial list then, as in the other reports
  const ReportModel m = model();
  std::string json;
  renderJsonReport(ExportContext{settings.scan, settings.report, m, logs}, json);
  // The mail amounts are the same in all six records, so they are written once here and joined
  // into each.
  const std::string zeros =
      "\"pop3_remote_bytes\": 0, \"pop3_remote_messages\": 0, \"pop3_local_bytes\": 0, "
      "\"pop3_local_messages\": 0, \"smtp_remote_bytes\": 0, \"smtp_remote_messages\": 0, "
      "\"smtp_local_bytes\": 0, \"smtp_local_messages\": 0";
  // Differences from the CSV form: the alias "=Anna, desk 1" has no apostrophe, and the sites
  // stand inside their record instead of in a second table. An empty failure or damage and an
  // absent group are null, but an empty alias stays an empty string.
  EXPECT_EQ(
      "{\n"
      "  \"version\": 1,\n"
      "  \"server\": \"Office\",\n"
      "  \"period\": {\"begin\": \"2026-12-14T00:00:00\", \"end\": \"2026-12-15T12:30:00\"},\n"
      "  \"filters\": {\"ip\": \"\", \"login\": \"\"},\n"
      "  \"sites_collected\": true,\n"
      "  \"logs\": [\n"
      "    {\"log\": \"http\", \"path\": \"/logs/http.log.gz\", \"opened\": true, \"failure\": null, "
      "\"compressed\": true, \"damage\": null},\n"
      "    {\"log\": \"dial\", \"path\": \"/logs/dial.log\", \"opened\": false, \"failure\": \"No "
      "such file or directory\", \"compressed\": false, \"damage\": null}\n"
      "  ],\n"
      "  \"totals\": {\"errors\": 1, \"bytes_scanned\": 0, \"total_received\": 2148.5, "
      "\"total_sent\": 0, \"pop3_received_bytes\": 0, \"pop3_received_messages\": 0, "
      "\"smtp_relay_bytes\": 0, \"smtp_relay_messages\": 0, \"smtp_received_bytes\": 0, "
      "\"smtp_received_messages\": 0, \"local_delivered_bytes\": 0, "
      "\"local_delivered_messages\": 0, \"dial_seconds\": 7265},\n"
      "  \"records\": [\n"
      "    {\"kind\": \"computer\", \"name\": \"10.0.0.7\", \"alias\": \"\", \"group\": null, "
      "\"http_received\": 100.5, \"http_sent\": 0, " + zeros +
      ", \"sites\": [{\"site\": \"http://a.example/\", \"bytes\": 100}]},\n"
      "    {\"kind\": \"user-group\", \"name\": \"Staff\", \"alias\": \"\", \"group\": null, "
      "\"http_received\": 100.5, \"http_sent\": 0, " + zeros +
      ", \"sites\": [{\"site\": \"http://a.example/\", \"bytes\": 100}]},\n"
      "    {\"kind\": \"user-group\", \"name\": \"Others, all\", \"alias\": \"\", \"group\": null, "
      "\"http_received\": 2048, \"http_sent\": 0, " + zeros +
      ", \"sites\": [{\"site\": \"http://b.example/\", \"bytes\": 2048}]},\n"
      "    {\"kind\": \"user\", \"name\": \"anna\", \"alias\": \"=Anna, desk 1\", \"group\": "
      "\"Staff\", \"http_received\": 100.5, \"http_sent\": 0, " + zeros +
      ", \"sites\": [{\"site\": \"http://a.example/\", \"bytes\": 100}]},\n"
      "    {\"kind\": \"user\", \"name\": \"ghost\", \"alias\": \"\", \"group\": \"Staff\", "
      "\"http_received\": 0, \"http_sent\": 0, " + zeros + ", \"sites\": []},\n"
      "    {\"kind\": \"user\", \"name\": \"boris\", \"alias\": \"\", \"group\": \"Others, all\", "
      "\"http_received\": 2048, \"http_sent\": 0, " + zeros +
      ", \"sites\": [{\"site\": \"http://b.example/\", \"bytes\": 2048}]}\n"
      "  ],\n"
      "  \"dial\": []\n"
      "}\n",
      json);
}

// The HTML report's adjustments (a zero total counted as 1) stay out of an
// export: its totals are the run's own.
TEST_F(ExportReportTest, TotalsAreTheRunsOwn) {
  settings.report.format = ReportFormat::kJson;
  // Without url the report goes to the buffer and no file is tried, so the test needs no output
  // folder.
  settings.scan.url = false;
  // These two zeros are the values the test is about, so they are set here and not left to the
  // defaults.
  totals.totalSent = 0;
  totals.localDeliveredBytes = 0;
  const ReportModel m = model();
  OutBuffer out;
  Diagnostics diagnostics;
  EXPECT_TRUE(writeExportReport(ExportContext{settings.scan, settings.report, m, logs}, out,
                                diagnostics));
  // The comma is part of the searched text, so that a value such as 0.5 would not match.
  EXPECT_NE(std::string::npos, out.text().find("\"total_sent\": 0,"));
  EXPECT_NE(std::string::npos, out.text().find("\"local_delivered_bytes\": 0,"));
  EXPECT_NE(std::string::npos, out.text().find("\"sites_collected\": false"));
}

}  // namespace
}  // namespace ornix

// Writes the HTML report of a small, hand-filled store into the folder named
// by its one argument (which ends with "/"), for the browser test: two user
// groups and a computer group, sites by traffic, mail, a dial connection, and
// the hostile names and sites the report must defuse. The entries go through
// the store as the log readers put them there.
#include <cstdio>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/error_log.h"
#include "base/out_buffer.h"
#include "report/html_report.h"
#include "report/report_model.h"
#include "settings/run_settings.h"
#include "stats/dial_stat.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace {

using ornix::ClientList;

// One request, recorded twice: under its address and under its login. The views point at string
// literals, so they stay valid for the whole run.
struct Line {
  std::string_view address;
  std::string_view login;
  std::string_view site;  // empty: a POST line
  long double bytes;
};

// anna has one site twice, which makes 48213 + 5120 = 53333 bytes for it. The login "../../etc/x"
// would lead out of the output folder if it became a file name unchanged, and "report" would share
// its page name with the main page, report.htm.
constexpr Line kLines[] = {
    {"10.0.0.11", "anna", "http://www.news.example/", 48213},
    {"10.0.0.11", "anna", "http://static.news.example/", 11034},
    {"10.0.0.11", "anna", "http://www.news.example/", 5120},
    {"10.0.0.12", "boris", "http://www.supplier.example/", 1843200},
    {"10.0.0.12", "boris", "", 6144},
    {"10.0.0.13", "<script>alert(1)</script>", "javascript:alert(1)", 2048},
    {"10.0.0.13", "<script>alert(1)</script>", "siteA/", 500},
    {"10.0.0.14", "../../etc/x", "http://q.example/\"onmouseover=\"alert(1)/", 4096},
    {"10.0.0.14", "../../etc/x", " data:text/html,<b>x</b>", 1024},
    {"10.0.0.15", "report", "ftp://files.example/", 3000},
    {"10.0.0.16", "mallory", "http://shop.example/", 700},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR/\n", argv[0]);
    // Wrong usage exits with 2, so the caller can tell it from a report that could not be written,
    // which exits with 1.
    return 2;
  }
  ornix::RunSettings settings;
  settings.scan.currentYear = 2026;
  settings.report.ServerName = "Office gateway";
  settings.report.pagecolor = "#BDFDF0";
  settings.report.textcolor = "#000000";
  settings.report.headercolor = "#CCCCCC";
  settings.report.tablecolor = "#FFFFFF";
  settings.report.tabletextcolor = "#000000";
  settings.scan.period.begin = ornix::encodeDateTime(2026, 12, 14, 0, 0, 0, 0);
  settings.scan.period.end = ornix::encodeDateTime(2026, 12, 20, 23, 59, 59, 0);
  settings.report.format = ornix::ReportFormat::kHtml;
  settings.scan.url = 1;
  settings.scan.mail = 1;
  settings.scan.dial = 1;
  settings.report.alias = 1;
  settings.report.sortOrder = ornix::SortOrder::kTraffic;
  // Markup in a setting, next to the markup in the logins, sites and display names.
  settings.scan.login = "<i>*</i>";
  settings.report.outdir = argv[1];

  ornix::StatsStore store;
  // The returned reference is used only until the next addGroup call, here and for the groups
  // below, so nothing depends on it staying valid while groups are added.
  ornix::GroupStat& office = store.addGroup(ClientList::kUsers, "Office");
  store.addMember(office, "anna", "Anna K.");
  store.addMember(office, "mallory", "Mallory \"<b>\"");
  // No line in the table has this login: a member without traffic.
  store.addMember(office, "nobody-seen", "Never Seen");
  // CON is a reserved device name on Windows, a hard case for a page named after its group.
  ornix::GroupStat& con = store.addGroup(ClientList::kUsers, "CON");
  store.addMember(con, "../../etc/x", "Dots");
  store.addGroup(ClientList::kUsers, "Rest");
  ornix::GroupStat& lan = store.addGroup(ClientList::kComputers, "LAN");
  store.addMember(lan, "10.0.0.11", "front desk");
  store.addMember(lan, "10.0.0.12", "store room");
  store.addGroup(ClientList::kComputers, "Other");

  ornix::ErrorLog errors;
  ornix::LogEntry entry;
  ornix::RunTotals totals;
  for (const Line& line : kLines) {
    // One entry object serves all lines, so its amounts must be cleared first; otherwise the 6144
    // bytes sent by boris would still be set for the line after it.
    entry.clearAmounts();
    if (line.site.empty()) {
      entry.sent = line.bytes;
      totals.totalSent += line.bytes;
    } else {
      entry.received = line.bytes;
      entry.site = line.site;
      entry.siteSet = true;
      totals.totalReceived += line.bytes;
    }
    // Both calls record the same bytes, by computer and by user, while the totals above count them
    // once: 1918935 received and 6144 sent over the whole table.
    store.newrec(line.address, ClientList::kComputers, entry, true, errors);
    store.newrec(line.login, ClientList::kUsers, entry, true, errors);
  }
  entry.clearAmounts();
  entry.pop3RemoteBytes = 45210;
  entry.pop3RemoteMessages = 3;
  // Mail is recorded for the user alone, with no computer. The totals are set by hand and must
  // repeat the same 45210 bytes and 3 messages; the relay figures exist only in the totals.
  store.newrec("anna", ClientList::kUsers, entry, true, errors);
  totals.mailReceivedBytes = 45210;
  totals.mailReceivedMessages = 3;
  totals.relaySentBytes = 2300;
  totals.relaySentMessages = 1;
  totals.bytesScanned = 4096;
  store.finishScans();
  // Sorting by traffic needs the final sums, so it comes after the last newrec and finishScans.
  store.sortGroupMembers(settings.report.sortOrder);

  ornix::DialConnections dials(1);
  dials[0].name = "ISP <Main>";
  dials[0].hours = 4;
  dials[0].minutes = 42;
  dials[0].seconds = 24;
  dials[0].dials = 2;
  // The run's dial time equals that of the single connection, 4:42:24.
  totals.dialHours = 4;
  totals.dialMinutes = 42;
  totals.dialSeconds = 24;

  // A fixed moment on the day after the period ends, used both as start of the run and as time of
  // the report, so the output does not depend on the clock.
  const double now = ornix::encodeDateTime(2026, 12, 21, 10, 30, 0, 0);
  totals.runStart = now;
  ornix::Diagnostics diagnostics(stderr);
  const ornix::ReportModel model =
      ornix::prepareReport(settings.scan, settings.report, store, dials, totals);
  ornix::OutBuffer out(stdout);
  const bool written =
      ornix::writeHtmlReport(settings.scan, settings.report, model, now, out, diagnostics);
  return written ? 0 : 1;
}

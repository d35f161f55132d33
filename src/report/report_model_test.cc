/*
 * Checks the figures prepareReport hands to the report writers: the base of the received shares,
 * the zero totals raised to 1, and the carried dial times. The tests fill the fixture's settings,
 * dial list and totals, build a model from them and compare its fields. Totals and settings
 * persist between the rounds of a loop, so each round assigns the inputs it depends on before it
 * asks for a model.
 */
#include "report/report_model.h"

#include <gtest/gtest.h>

namespace ornix {
namespace {

class ReportModelTest : public ::testing::Test {
 protected:
  // Builds a fresh model from the fixture's present state on each call. The model keeps a
  // reference to store, which is valid here because the fixture outlives it.
  ReportModel model() {
    return prepareReport(settings.scan, settings.report, store, dials, totals);
  }

  RunSettings settings;
  StatsStore store;
  DialConnections dials;
  RunTotals totals;
};

TEST_F(ReportModelTest, ReceivedBase) {
  struct Case {
    int32_t mail;
    long double totalReceived;
    long double mailReceived;
    long double base;      // HTML
    long double textBase;  // one byte less where only mail was received
  };
  // With mail on, nothing received over HTTP and 1000 bytes of mail, the HTML base first turns 0
  // into 1 and then adds 1000, giving 1001; the text base adds first and stays 1000. With mail
  // off, the 500 bytes of mail count in neither.
  constexpr Case kCases[] = {
      {0, 0, 0, 1, 1},          {0, 0, 500, 1, 1},         {0, 700, 500, 700, 700},
      {1, 0, 1000, 1001, 1000}, {1, 700, 500, 1200, 1200}, {1, 0, 0, 1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.base);
    settings.scan.mail = c.mail;
    totals.totalReceived = c.totalReceived;
    totals.mailReceivedBytes = c.mailReceived;
    EXPECT_EQ(c.base, htmlReceivedBase(settings.scan, totals));
    EXPECT_EQ(c.textBase, textReceivedBase(settings.scan, totals));
    // The same base must come out through prepareReport, which picks the function by the report
    // format.
    settings.report.format = ReportFormat::kHtml;
    EXPECT_EQ(c.base, model().receivedBase);
    settings.report.format = ReportFormat::kText;
    EXPECT_EQ(c.textBase, model().receivedBase);
  }
}

// The HTML tables count a zero totalSent as 1 from the first table that
// divides by it, and the proxy summary after them prints that value; where
// no table divides by it, the summary prints the zero. localDeliveredBytes
// is printed in mail blocks only, each time after it became 1.
TEST_F(ReportModelTest, ZeroTotalsThatTheHtmlTablesCountAsOne) {
  struct Case {
    const char* what;
    ReportFormat format;
    bool http;
    bool mail;
    bool shownull;
    long double mailReceived;
    long double relaySent;
    long double totalSent;
    long double localDelivered;
    long double preparedSent;
    long double preparedLocal;
  };
  constexpr ReportFormat kHtml = ReportFormat::kHtml;
  // The two totals follow separate rules: for HTML a zero localDelivered becomes 1 in every row,
  // while a zero totalSent does so only with http on or with mail blocks shown. Received mail,
  // relayed mail or shownull is each enough to show those blocks when mail is on.
  constexpr Case kCases[] = {
      {"http: the HTTP blocks divide", kHtml, true, false, false, 0, 0, 0, 0, 1, 1},
      {"mail blocks divide", kHtml, false, true, false, 0, 5000, 0, 0, 1, 1},
      {"mail blocks through received mail", kHtml, false, true, false, 7, 0, 0, 0, 1, 1},
      {"mail blocks through shownull", kHtml, false, true, true, 0, 0, 0, 0, 1, 1},
      {"mail on, no mail: no mail block", kHtml, false, true, false, 0, 0, 0, 0, 0, 1},
      {"no table at all", kHtml, false, false, true, 0, 0, 0, 0, 0, 1},
      {"figures above 0 stay", kHtml, true, true, false, 9, 0, 300, 70, 300, 70},
      {"the text report takes them as they are", ReportFormat::kText, true, true, true, 9, 9, 0, 0,
       0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    settings.report.format = c.format;
    settings.scan.http = c.http;
    settings.scan.mail = c.mail;
    settings.report.shownull = c.shownull;
    totals.mailReceivedBytes = c.mailReceived;
    totals.relaySentBytes = c.relaySent;
    totals.totalSent = c.totalSent;
    totals.localDeliveredBytes = c.localDelivered;
    const ReportModel prepared = model();
    EXPECT_EQ(c.preparedSent, prepared.totals.totalSent);
    EXPECT_EQ(c.preparedLocal, prepared.totals.localDeliveredBytes);
  }
}

TEST_F(ReportModelTest, DialTimesAreCarriedOnceInTheModelsCopy) {
  // 125 seconds carry as 2 minutes and 5 seconds; 59 + 2 = 61 minutes carry as 1 hour and 1
  // minute, so 1:59:125 becomes 2:01:05.
  dials.push_back(DialStat{std::string_view("ISP-A"), 1, 59, 125, 3});
  dials.push_back(DialStat{std::string_view("ISP-B"), 0, 10, 0, 1});  // carried already
  // The sum of both connections, 2:01:05 + 0:10:00, given in carried form because prepareReport
  // copies these totals without carrying them.
  totals.dialHours = 2;
  totals.dialMinutes = 11;
  totals.dialSeconds = 5;
  // Both formats are tried because the carry has to happen before prepareReport returns early for
  // the text report.
  for (const ReportFormat format : {ReportFormat::kText, ReportFormat::kHtml}) {
    settings.report.format = format;
    const ReportModel prepared = model();
    ASSERT_EQ(2u, prepared.dialConnections.size());
    const DialStat& a = prepared.dialConnections[0];
    EXPECT_EQ("ISP-A", a.name.view());
    EXPECT_EQ(2, a.hours);
    EXPECT_EQ(1, a.minutes);
    EXPECT_EQ(5, a.seconds);
    EXPECT_EQ(3, a.dials);
    const DialStat& b = prepared.dialConnections[1];
    EXPECT_EQ(0, b.hours);
    EXPECT_EQ(10, b.minutes);
    EXPECT_EQ(0, b.seconds);
    EXPECT_EQ(2, prepared.totals.dialHours);
    EXPECT_EQ(11, prepared.totals.dialMinutes);
    EXPECT_EQ(5, prepared.totals.dialSeconds);
  }
}

}  // namespace
}  // namespace ornix

/*
 * Checks the path from a period to a drawn chart in three stages: chartAxisFor picks the unit and
 * the number of bars, barsOf spreads a series over them, and writeTrafficChart turns the result
 * into SVG and a table. Dates go in as calendar parts through two small helpers, so expected bar
 * names can be compared with the dates that made them. The drawing test reads the page back as
 * text from an OutBuffer built without a stream, and searches it for exact fragments, so a change
 * of layout or number format shows up here.
 */
#include "report/traffic_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/out_buffer.h"

namespace ornix {
namespace {

int64_t hourOf(int year, int month, int day, int hour) {
  return bucketOf(encodeDateTime(year, month, day, hour, 0, 0, 0), BucketSize::kHour);
}
// The day count of encodeDate serves directly as the day bucket, with no call to bucketOf.
int64_t dayOf(int year, int month, int day) { return encodeDate(year, month, day); }

// Walks all axis.count bars, so comparing the result checks the count and the order as well as the
// names.
std::vector<std::string> names(const ChartAxis& axis) {
  std::vector<std::string> result;
  for (int64_t i = 0; i < axis.count; ++i) result.push_back(barName(axis, i));
  return result;
}

TEST(TrafficChartTest, AxesOfPeriods) {
  using Names = std::vector<std::string>;
  // A period across midnight: hours, named with their own day.
  const ChartAxis night =
      chartAxisFor(BucketSize::kHour, hourOf(2015, 5, 18, 23), hourOf(2015, 5, 19, 1));
  EXPECT_EQ(ChartAxis::Unit::kHour, night.unit);
  EXPECT_EQ((Names{"18.05.2015 23:00", "19.05.2015 00:00", "19.05.2015 01:00"}), names(night));
  // A one-line log: one bar.
  const ChartAxis one = chartAxisFor(BucketSize::kDay, dayOf(2015, 5, 18), dayOf(2015, 5, 18));
  EXPECT_EQ((Names{"18.05.2015"}), names(one));
  // A leap year, day by day.
  const ChartAxis year = chartAxisFor(BucketSize::kDay, dayOf(2016, 1, 1), dayOf(2016, 12, 31));
  EXPECT_EQ(ChartAxis::Unit::kDay, year.unit);
  EXPECT_EQ(366, year.count);
  // Bars count from 0: 31 days of January and 28 of February come first, so index 59 is the leap
  // day.
  EXPECT_EQ("29.02.2016", barName(year, 59));
  // Beyond two years of days: months.
  const ChartAxis years = chartAxisFor(BucketSize::kDay, dayOf(2014, 11, 30), dayOf(2017, 2, 1));
  EXPECT_EQ(ChartAxis::Unit::kMonth, years.unit);
  // Months count by calendar, however few of their days are in the period: 2017 * 12 + 1 less 2014
  // * 12 + 10 is 27, plus one for the first bar.
  EXPECT_EQ(28, years.count);
  EXPECT_EQ("11.2014", barName(years, 0));
  EXPECT_EQ("01.2015", barName(years, 2));
  EXPECT_EQ("02.2017", barName(years, 27));
}

TEST(TrafficChartTest, BarsOfASeries) {
  const ChartAxis days = chartAxisFor(BucketSize::kDay, dayOf(2015, 5, 18), dayOf(2015, 5, 21));
  // A day with no traffic keeps its bar, at 0; buckets off the axis add nothing.
  const std::vector<TrafficBucket> buckets = {{dayOf(2015, 5, 17), 5},
                                              {dayOf(2015, 5, 18), 100},
                                              {dayOf(2015, 5, 21), 7},
                                              {dayOf(2015, 5, 22), 9}};
  EXPECT_EQ((std::vector<int64_t>{100, 0, 0, 7}), barsOf(days, buckets));

  // Three years are 1095 days, more than kMostDayBars, so the axis has 36 month bars and index 35
  // is December 2015.
  const ChartAxis months = chartAxisFor(BucketSize::kDay, dayOf(2013, 1, 1), dayOf(2015, 12, 31));
  const std::vector<TrafficBucket> spread = {
      {dayOf(2013, 1, 1), 1}, {dayOf(2013, 1, 31), 2}, {dayOf(2013, 2, 1), INT64_MAX}, {dayOf(2013, 2, 2), 3}};
  const std::vector<int64_t> bars = barsOf(months, spread);
  // 1 January and 31 January share a bar, 1 + 2; 1 February already belongs to the next.
  EXPECT_EQ(3, bars[0]);
  EXPECT_EQ(INT64_MAX, bars[1]);  // saturates
  EXPECT_EQ(0, bars[35]);
}

TEST(TrafficChartTest, AChartIsSvgWithItsFiguresAsText) {
  const ChartAxis axis = chartAxisFor(BucketSize::kDay, dayOf(2015, 5, 18), dayOf(2015, 5, 20));
  OutBuffer out;
  // The title is passed already escaped and must come out unchanged, while the quote inside the
  // colour must be escaped by the writer, or it would end the fill attribute early.
  writeTrafficChart(out, axis, {2048, 0, 1024 * 1024}, "Traffic of user &#39;anna&#39;",
                    {"#00\"8000", 1024});
  const std::string& page = out.text();
  EXPECT_NE(std::string::npos,
            page.find("<title id=\"traffic-chart-title\">Traffic of user &#39;anna&#39;, received "
                      "per day, 18.05.2015 to 20.05.2015</title>"))
      << page;
  EXPECT_NE(std::string::npos, page.find("<g fill=\"#00&quot;8000\">")) << page;
  EXPECT_EQ(std::string::npos, page.find("<script"));
  // Two bars with traffic, the highest reaching the top of the plot.
  size_t rects = 0;
  for (size_t at = page.find("<rect"); at != std::string::npos; at = page.find("<rect", at + 1)) {
    ++rects;
  }
  // The empty day draws no rectangle, yet 2048 bytes, 1/512 of the highest bar, still get one.
  EXPECT_EQ(2u, rects);
  EXPECT_NE(std::string::npos, page.find("y=\"20.0\" width=\"168.0\" height=\"160.0\"")) << page;
  // 1048576 bytes / 1024 is 1 024 kb, the thousands set apart by a space.
  EXPECT_NE(std::string::npos, page.find(">1 024 kb</text>"));
  for (const char* row :
       {"<tr><td>18.05.2015</td><td align=\"right\">2</td><td align=\"right\">2 048</td></tr>",
        "<tr><td>19.05.2015</td><td align=\"right\">0</td><td align=\"right\">0</td></tr>",
        "<tr><td>20.05.2015</td><td align=\"right\">1 024</td><td align=\"right\">1 048 "
        "576</td></tr>"}) {
    EXPECT_NE(std::string::npos, page.find(row)) << row;
  }

  OutBuffer none;
  // A default ChartAxis has a count of 0, so not even the title may be written.
  writeTrafficChart(none, ChartAxis{}, {}, "x", {"#000000", 1024});
  EXPECT_EQ("", none.text());
}

}  // namespace
}  // namespace ornix

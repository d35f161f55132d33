// The traffic charts of the HTML report: the bars a series makes on the
// run's time axis, and the chart itself as inline SVG (no script, no file
// of its own) with a title and its figures as text. Owns the axis (which
// buckets a chart shows and how they are named) and the drawing; the
// figures come from the store's TrafficSeries.
#ifndef ORNIX_REPORT_TRAFFIC_CHART_H_
#define ORNIX_REPORT_TRAFFIC_CHART_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/traffic_series.h"

namespace ornix {

class OutBuffer;

// Beyond this many days a chart shows months: two years of days are the
// most bars a page can show one by one.
constexpr int64_t kMostDayBars = 732;

// The bars every chart of a run shows: from the first bucket with traffic
// in the period to the last, so that the main page and every detail page
// share one time axis.
struct ChartAxis {
  enum class Unit { kHour, kDay, kMonth };
  Unit unit = Unit::kDay;
  int64_t first = 0;  // hours or days as bucketOf gives them, or months (year * 12 + month - 1)
  int64_t count = 0;  // bars; 0 when nothing was counted
};

// The axis of buckets `first` to `last` (of `size`, first <= last), days
// taken as months when there are more than kMostDayBars of them.
ChartAxis chartAxisFor(BucketSize size, int64_t first, int64_t last);

// A series' bytes per bar of `axis`: buckets outside it add nothing.
std::vector<int64_t> barsOf(const ChartAxis& axis, const std::vector<TrafficBucket>& buckets);

// The name of bar `index`: "18.05.2015 10:00", "18.05.2015" or "05.2015".
std::string barName(const ChartAxis& axis, int64_t index);

// What a chart is drawn in and of.
struct ChartStyle {
  std::string_view textColour;  // bars, axis and labels: as readable as the page's text
  int32_t kb = 1024;            // the figures' unit, as in the tables
};

// Writes the chart of `bars` on `axis`: an SVG with a title (`title`, HTML
// text already escaped), bars in the text colour, the highest figure and
// the first and last bar's names as labels, then the figures of every bar
// (in kb as the tables print them, and in bytes) in a table under a
// "Figures" summary, which screen readers read. Writes nothing when the
// axis has no bar.
void writeTrafficChart(OutBuffer& out, const ChartAxis& axis, const std::vector<int64_t>& bars,
                       std::string_view title, const ChartStyle& style);

}  // namespace ornix

#endif  // ORNIX_REPORT_TRAFFIC_CHART_H_

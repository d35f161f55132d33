/*
 * Turns traffic buckets into a bar chart, written as inline SVG with a table of the same figures
 * below it. chartAxisFor chooses the unit and range of the bars, barsOf sums the buckets into
 * them, and writeTrafficChart draws the result, naming bars through barName. The bars must come
 * from the same axis that is passed to the writer, because positions and names are derived from
 * the index alone.
 */
#include "report/traffic_chart.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "base/date_time.h"
#include "base/out_buffer.h"
#include "base/whole_number.h"
#include "report/html_escape.h"
#include "report/number_format.h"

namespace ornix {

namespace {

// Numbers months consecutively across years, so that a difference is a count of months: December
// 2023 is 24287 and January 2024 is 24288. barName reverses this.
int64_t monthOfDay(int64_t day) {
  const CivilDateTime date = decodeDateTime(static_cast<double>(day));
  return int64_t{date.year} * 12 + date.month - 1;
}

// The chart's frame, in the SVG's own units (pixels at 100 %). Coordinates
// are written in tenths, with integer arithmetic: no locale can turn their
// decimal point into a comma.
constexpr int64_t kWidth = 7200;  // tenths
constexpr int64_t kHeight = 2200;
// The plot area inside the frame. writeTrafficChart repeats these edges in whole pixels for the
// axis lines and labels (80, 710, 20, 180), so both must be changed together.
constexpr int64_t kPlotLeft = 800;
constexpr int64_t kPlotRight = 7100;
constexpr int64_t kPlotTop = 200;
constexpr int64_t kPlotBottom = 1800;

struct Tenths {
  int64_t value;
};

// Writes 7105 as 710.5. The value must not be negative, since the remainder would carry its own
// sign.
void put(OutBuffer& out, Tenths t) {
  out.printf("%" PRId64 ".%" PRId64, t.value / 10, t.value % 10);
}

const char* unitName(ChartAxis::Unit unit) {
  switch (unit) {
    case ChartAxis::Unit::kHour:
      return "hour";
    case ChartAxis::Unit::kDay:
      return "day";
    case ChartAxis::Unit::kMonth:
      return "month";
  }
  return "day";
}

std::string figureText(int64_t bytes, int32_t kb) {
  return groupedNumber(static_cast<long double>(bytes) / static_cast<long double>(kb), 0, 0);
}

void writeBars(OutBuffer& out, const std::vector<int64_t>& bars, int64_t highest,
               const std::string& colour) {
  out.printf("<g fill=\"%s\">\n", colour.c_str());
  const auto count = static_cast<int64_t>(bars.size());
  const int64_t span = kPlotRight - kPlotLeft;
  for (int64_t i = 0; i < count; ++i) {
    if (bars[i] <= 0 || highest <= 0) continue;
    // Each bar its share of the plot's width, a fifth of it left as a gap
    // where the bars are wide enough to show one.
    const int64_t left = kPlotLeft + span * i / count;
    // Both edges are computed from the full span, so rounding does not add up and a bar ends where
    // the next begins. With 24 bars the first runs from 800 to 1062; its gap of 52 leaves x 82.6
    // and width 21.0.
    const int64_t right = kPlotLeft + span * (i + 1) / count;
    const int64_t gap = right - left >= 30 ? (right - left) / 5 : 0;
    // The highest bar fills all 1600 tenths, one of half its bytes 800. Dividing first, in long
    // double, avoids an integer overflow for large byte counts.
    const auto height = static_cast<int64_t>(static_cast<long double>(bars[i]) / highest *
                                             (kPlotBottom - kPlotTop));
    const int64_t shown = std::max<int64_t>(height, 10);  // a bar of traffic is never invisible
    out.write("<rect x=\"");
    put(out, {left + gap / 2});
    out.write("\" y=\"");
    put(out, {kPlotBottom - shown});
    out.write("\" width=\"");
    put(out, {right - left - gap});
    out.write("\" height=\"");
    put(out, {shown});
    out.write("\"/>\n");
  }
  out.write("</g>\n");
}

}  // namespace

// Both ends belong to the range, hence the + 1. Hours stay hours however long the range is; only
// days are merged into months, and 31 January to 1 February then counts as two bars.
ChartAxis chartAxisFor(BucketSize size, int64_t first, int64_t last) {
  ChartAxis axis;
  if (size == BucketSize::kHour) {
    axis.unit = ChartAxis::Unit::kHour;
  } else if (last - first + 1 > kMostDayBars) {
    axis.unit = ChartAxis::Unit::kMonth;
    first = monthOfDay(first);
    last = monthOfDay(last);
  }
  axis.first = first;
  axis.count = last - first + 1;
  return axis;
}

std::vector<int64_t> barsOf(const ChartAxis& axis, const std::vector<TrafficBucket>& buckets) {
  std::vector<int64_t> bars(static_cast<size_t>(axis.count), 0);
  for (const TrafficBucket& b : buckets) {
    const int64_t at =
        (axis.unit == ChartAxis::Unit::kMonth ? monthOfDay(b.bucket) : b.bucket) - axis.first;
    // Buckets outside the axis are left out, not added to the end bars.
    if (at < 0 || at >= axis.count) continue;
    int64_t& bar = bars[static_cast<size_t>(at)];
    bar = saturatingSum(bar, b.bytes);
  }
  return bars;
}

std::string barName(const ChartAxis& axis, int64_t index) {
  const int64_t bar = axis.first + index;
  char text[32];
  if (axis.unit == ChartAxis::Unit::kMonth) {
    // Integer division rounds towards zero, so negative numbers are shifted to round down: bar -1
    // gives year -1 and month 12, not year 0.
    const int64_t year = bar >= 0 ? bar / 12 : (bar - 11) / 12;
    std::snprintf(text, sizeof text, "%02d.%04d", static_cast<int>(bar - year * 12 + 1),
                  static_cast<int>(year));
    return text;
  }
  const BucketSize size =
      axis.unit == ChartAxis::Unit::kHour ? BucketSize::kHour : BucketSize::kDay;
  const CivilDateTime start = decodeDateTime(bucketStart(bar, size));
  if (axis.unit == ChartAxis::Unit::kHour) {
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:00", start.day, start.month, start.year,
                  start.hour);
  } else {
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", start.day, start.month, start.year);
  }
  return text;
}

void writeTrafficChart(OutBuffer& out, const ChartAxis& axis, const std::vector<int64_t>& bars,
                       std::string_view title, const ChartStyle& style) {
  // Also protects the code below: max_element must not be dereferenced for an empty list, and the
  // loops index one bar per axis step.
  if (axis.count <= 0 || bars.size() != static_cast<size_t>(axis.count)) return;
  const std::string colour = htmlEscaped(style.textColour);
  const std::string first = barName(axis, 0);
  const std::string last = barName(axis, axis.count - 1);
  const int64_t highest = *std::max_element(bars.begin(), bars.end());
  std::string heading(title);
  heading += ", received per ";
  heading += unitName(axis.unit);
  heading += axis.count > 1 ? ", " + first + " to " + last : ", " + first;

  out.write("<figure>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"220\" "
            "viewBox=\"0 0 720 220\" role=\"img\" aria-labelledby=\"traffic-chart-title\">\n");
  out.printf("<title id=\"traffic-chart-title\">%s</title>\n", heading.c_str());
  writeBars(out, bars, highest, colour);
  out.printf("<g stroke=\"%s\" stroke-width=\"1\">\n", colour.c_str());
  out.write("<line x1=\"80\" y1=\"180\" x2=\"710\" y2=\"180\"/>\n");
  out.write("<line x1=\"80\" y1=\"20\" x2=\"80\" y2=\"180\"/>\n</g>\n");
  out.printf("<g fill=\"%s\" font-family=\"sans-serif\" font-size=\"12\">\n", colour.c_str());
  out.printf("<text x=\"74\" y=\"24\" text-anchor=\"end\">%s kb</text>\n",
             figureText(highest, style.kb).c_str());
  out.write("<text x=\"74\" y=\"180\" text-anchor=\"end\">0</text>\n");
  out.printf("<text x=\"80\" y=\"198\">%s</text>\n", first.c_str());
  if (axis.count > 1) {
    out.printf("<text x=\"710\" y=\"198\" text-anchor=\"end\">%s</text>\n", last.c_str());
  }
  out.write("</g>\n</svg>\n");
  out.printf("<figcaption>%s</figcaption>\n", heading.c_str());
  out.write("<details><summary>Figures</summary>\n<table>\n<tr><th>");
  out.write(unitName(axis.unit));
  out.write("</th><th>received, kb</th><th>received, bytes</th></tr>\n");
  // Lists the bars without traffic too, which the drawing skips, and gives exact bytes where a bar
  // was raised to its minimum height.
  for (int64_t i = 0; i < axis.count; ++i) {
    const int64_t bytes = bars[static_cast<size_t>(i)];
    out.printf("<tr><td>%s</td><td align=\"right\">%s</td><td align=\"right\">%s</td></tr>\n",
               barName(axis, i).c_str(), figureText(bytes, style.kb).c_str(),
               groupedNumber(static_cast<long double>(bytes), 0, 0).c_str());
  }
  out.write("</table>\n</details>\n</figure>\n");
}

}  // namespace ornix

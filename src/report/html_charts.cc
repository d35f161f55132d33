/*
 * Fits traffic counts onto one time axis and hands the resulting bars to writeTrafficChart. The
 * axis is derived from the whole run's series, and the page writers take it from the prepared
 * model, so the charts of different pages cover the same period. A record's bars are gathered from
 * the store on each call, and nothing is cached or changed here.
 */
#include "report/html_charts.h"

#include <algorithm>
#include <string>

#include "base/out_buffer.h"
#include "base/whole_number.h"
#include "report/html_context.h"
#include "report/html_escape.h"
#include "report/html_page_parts.h"

namespace ornix {

namespace {

void addBars(std::vector<int64_t>& to, const std::vector<int64_t>& bars) {
  for (size_t i = 0; i < to.size() && i < bars.size(); ++i) {
    to[i] = saturatingSum(to[i], bars[i]);
  }
}

// The bars are drawn in the colour of the page's text, on its background;
// without a colour from the settings, in whatever the page's text is.
ChartStyle styleOf(const ReportSettings& report) {
  const std::string_view text = report.textcolor.view();
  return ChartStyle{text.empty() ? std::string_view("currentColor") : text, report.kb};
}

}  // namespace

ChartAxis runChartAxis(const StatsStore& store) {
  const std::optional<BucketSize> size = store.seriesBucketSize();
  if (!size) return ChartAxis{};
  const std::vector<TrafficBucket> buckets = store.runSeries().buckets();
  const auto first = std::find_if(buckets.begin(), buckets.end(),
                                  [](const TrafficBucket& b) { return b.bytes > 0; });
  if (first == buckets.end()) return ChartAxis{};
  // The search from the back cannot fail once the one from the front has found a bucket; with a
  // single busy bucket both stop at it.
  const auto last = std::find_if(buckets.rbegin(), buckets.rend(),
                                 [](const TrafficBucket& b) { return b.bytes > 0; });
  return chartAxisFor(*size, first->bucket, last->bucket);
}

std::vector<int64_t> chartBarsOf(const StatsStore& store, const ClientStat& record,
                                 const ChartAxis& axis) {
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // size.
  std::vector<int64_t> bars(static_cast<size_t>(std::max<int64_t>(axis.count, 0)), 0);
  const auto add = [&](const ClientStat& one) {
    if (const TrafficSeries* series = store.seriesOf(one)) {
      addBars(bars, barsOf(axis, series->buckets()));
    }
  };
  add(record);
  // Goes one level deep: members of a member are not followed. Members with 100, 0, 10 and 50, 0,
  // 0 give the group 150, 0, 10.
  for (const ClientStat* member : record.members) add(*member);
  return bars;
}

void writeRunChart(OutBuffer& out, const HtmlReportContext& context) {
  const ChartAxis& axis = context.model.chartAxis;
  if (axis.count <= 0) return;
  const StatsStore& store = context.model.store;
  writeTrafficChart(out, axis, barsOf(axis, store.runSeries().buckets()), "Proxy traffic",
                    styleOf(context.report));
}

void writeRecordChart(OutBuffer& out, const HtmlReportContext& context, const ClientStat& record,
                      std::string_view label) {
  const ChartAxis& axis = context.model.chartAxis;
  if (axis.count <= 0) return;
  const std::vector<int64_t> bars = chartBarsOf(context.model.store, record, axis);
  if (std::all_of(bars.begin(), bars.end(), [](int64_t b) { return b == 0; })) return;
  std::string title = "Traffic of ";
  title += label;
  title += " '";
  // Only the shown name is escaped; `label` enters the title as it stands, so it must already be
  // fit for HTML.
  appendHtmlEscaped(title, displayName(record, context.report));
  title += "'";
  writeTrafficChart(out, axis, bars, title, styleOf(context.report));
}

}  // namespace ornix

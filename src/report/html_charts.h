// The charts of the HTML report's pages (the `charts` setting): the axis
// that every chart of a run shares, the bars of a record (a group's are its
// members'), and the chart each page gets. The drawing is traffic_chart.h's,
// the series the store's; where on a page a chart goes is the page's.
#ifndef ORNIX_REPORT_HTML_CHARTS_H_
#define ORNIX_REPORT_HTML_CHARTS_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "report/traffic_chart.h"
#include "stats/client_stat.h"
#include "stats/stats_store.h"

namespace ornix {

class OutBuffer;
struct HtmlReportContext;

// The axis of a run's charts: the store's bucket size, from the first
// bucket of the run's series with received bytes to the last. No bar (count
// 0) when the store counted no series, or no line brought a byte.
ChartAxis runChartAxis(const StatsStore& store);

// The bytes of `record` per bar of `axis`: its own series, and for a group
// the sum of its members' (a group's own is never counted). All 0 for a
// record no line with bytes reached.
std::vector<int64_t> chartBarsOf(const StatsStore& store, const ClientStat& record,
                                 const ChartAxis& axis);

// The main page's chart, the run's HTTP traffic (as the proxy summary's
// received figure, without mail), on context.model.chartAxis. Writes
// nothing when the axis has no bar.
void writeRunChart(OutBuffer& out, const HtmlReportContext& context);

// The chart of `record` for its detail page, titled with `label` ("Computer"
// or "User") and its shown name. Writes nothing when the axis has no bar or
// the record no byte on it. Reads the store only: pages on several threads
// may call it at once.
void writeRecordChart(OutBuffer& out, const HtmlReportContext& context, const ClientStat& record,
                      std::string_view label);

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_CHARTS_H_

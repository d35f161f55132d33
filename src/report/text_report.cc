#include "report/text_report.h"

namespace ornix {

void writeTextReport(const RunSettings&, const StatsStore&, DialConnections&, RunTotals&, double,
                     OutBuffer&) {}

}  // namespace ornix

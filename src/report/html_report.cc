#include "report/html_report.h"

namespace ornix {

bool writeHtmlReport(const RunSettings&, const StatsStore&, DialConnections&, RunTotals&, double,
                     std::FILE*, std::FILE*) {
  return true;
}

}  // namespace ornix

#include "logs/http_scan.h"

namespace ornix {

void scanHttpLog(const RunSettings&, LogEntry&, StatsStore&, RunTotals&, ErrorLog&) {}

}  // namespace ornix

#include "logs/dial_reader.h"

namespace ornix {

void parsedial(const RunSettings&, LogEntry&, DialConnections&, RunTotals&, ErrorLog&) {}

}  // namespace ornix

// Fuzz target: the dial phase (parsedial) on the input as a dial log in
// memory, read once in full over a wide period and once with fast
// positioning over a short one. Beside the sanitizers it checks that a read
// counts what it read as scanned and that the list comes out sorted by
// name.
#include <algorithm>
#include <string>
#include <string_view>

#include "base/error_log.h"
#include "fuzz/fuzz_support.h"
#include "logs/dial_reader.h"
#include "logs/log_source.h"
#include "settings/run_settings.h"
#include "stats/dial_stat.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"

namespace ornix {

void fuzz_support::fuzzOneInput(std::string_view bytes) {
  for (const ScanMode mode : {ScanMode::kFull, ScanMode::kFast}) {
    ScanSettings settings = readerSettings(mode);
    settings.dial = true;
    LogEntry entry;
    DialConnections dialConnections;
    RunTotals totals;
    ErrorLog errors;
    MemoryLog log("dial.log", std::string(bytes));
    if (!parsedial(log, settings, entry, dialConnections, totals, errors).opened) {
      fail("a log in memory did not open");
    }
    checkScanned(mode, totals.bytesScanned, bytes.size());
    const auto byName = [](const DialStat& a, const DialStat& b) {
      return a.name.view() < b.name.view();
    };
    if (!std::is_sorted(dialConnections.begin(), dialConnections.end(), byName)) {
      fail("the connections are not sorted by name");
    }
  }
}

}  // namespace ornix

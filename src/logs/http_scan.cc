#include "logs/http_scan.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "logs/log_source.h"
#include "logs/positioning.h"
#include "logs/timestamp.h"

namespace ornix {

namespace {

// A filter passes every value when it is not active; otherwise the value
// must match it exactly, case included.
class Filter {
 public:
  explicit Filter(std::string_view text) : text_(text), all_(!isActiveFilter(text)) {}
  bool passes(std::string_view value) const { return all_ || value == text_; }

 private:
  std::string_view text_;
  bool all_;
};

// Out of line: bad lines are rare, and the loop stays small without this.
[[gnu::noinline]] void reportBadLine(const char* path, const LogEntry& entry, ErrorLog& errors) {
  char text[LineReader::kMaxPiece + 1];
  const size_t length = std::min(entry.line.size(), sizeof text - 1);
  std::memcpy(text, entry.line.data(), length);
  text[length] = '\0';
  errors.printf("bad data in %s:%s\n", path, text);
}

}  // namespace

bool getrectavrin(LineReader& reader, LogEntry& entry, int32_t urlLevel, int currentYear,
                  HttpLineResult& result) {
  entry.clearAmounts();
  // Straight into the entry: a copy through a local span made the next
  // load of it wait for the two halves the reader stored.
  if (!reader.next(entry.line)) return false;
  ++entry.lineNumber;
  result = httpline(entry, urlLevel, currentYear);
  return true;
}

void scanHttpLog(const std::string& path, const ScanSettings& settings, LogEntry& entry,
                 StatsStore& store, RunTotals& totals, ErrorLog& errors) {
  FileLog file(path);
  LineReader reader(file);
  if (!file.open()) {
    errors.printf("%s open error!\n", path.c_str());
    return;
  }
  const Filter ipFilter(settings.ip.view());
  const Filter loginFilter(settings.login.view());
  int64_t start = 0;
  int64_t end = std::max<int64_t>(0, file.size());
  if (settings.scanMode == ScanMode::kFast) {
    const PeriodSpan span =
        findPeriodSpan(ScanContext{file, settings, entry, totals, errors}, StampLayout::kHttpLine);
    start = span.start;
    end = span.end;
  }
  reader.seek(start);
  entry.lineNumber = 0;
  totals.bytesScanned += static_cast<double>(std::max<int64_t>(0, end - start));
  const bool collectSites = settings.url;

  HttpLineResult result = HttpLineResult::kNoBracket;
  // A read that fails before the end position ends the scan: the loop
  // would otherwise parse the last line again and again.
  while (reader.position() < end &&
         getrectavrin(reader, entry, settings.urlLevel, settings.currentYear, result)) {
    if (result == HttpLineResult::kNoBracket) continue;
    if (result == HttpLineResult::kBadData) {
      reportBadLine(path.c_str(), entry, errors);
      ++totals.errorCount;
      continue;
    }
    if (!settings.period.contains(entry.time)) continue;
    // Adding a zero leaves a total as it is: a total starts at +0, and a sum
    // is -0 only when both terms are.
    if (!isZeroAmount(entry.received)) totals.totalReceived += entry.received;
    if (!isZeroAmount(entry.sent)) totals.totalSent += entry.sent;
    if (!ipFilter.passes(entry.clientAddress.view()) ||
        !loginFilter.passes(entry.loginName.view())) {
      continue;
    }
    try {
      store.newrec(entry.clientAddress.view(), ClientList::kComputers, entry, collectSites, errors);
      store.newrec(entry.loginName.view(), ClientList::kUsers, entry, collectSites, errors);
    } catch (const std::exception&) {
      // Any failure while counting a line is reported as bad data for it.
      reportBadLine(path.c_str(), entry, errors);
      ++totals.errorCount;
    }
  }
  entry.line = {};
}

}  // namespace ornix

#include "logs/dial_reader.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "logs/line_reader.h"
#include "logs/log_source.h"
#include "logs/positioning.h"
#include "logs/scan_fields.h"
#include "logs/timestamp.h"

namespace ornix {

namespace {

constexpr std::string_view kConnectionEnd = "disconnected, connection time";
// The duration starts after the text and one separator.
constexpr size_t kDurationOffset = kConnectionEnd.size() + 1;

// Reads "%d:%d:%d" at the front of `text`; all three numbers must be there.
bool readDuration(std::string_view text, int32_t& hours, int32_t& minutes, int32_t& seconds) {
  int32_t* const parts[] = {&hours, &minutes, &seconds};
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      if (text.empty() || text[0] != ':') return false;
      text.remove_prefix(1);
    }
    if (scanInt32(text, *parts[i]) != ScanResult::kRead) return false;
  }
  return true;
}

// One line; false when it is bad data. Nothing is added before the line is
// known to be good.
bool countDialLine(const ScanSettings& settings, LogEntry& entry, DialConnections& list,
                   DialIndex& index, RunTotals& totals) {
  const std::string_view text(entry.line.data(), entry.line.size());
  const size_t bracket = text.rfind('[');
  if (bracket == std::string_view::npos) return true;
  if (!decodeTimestamp(entry.line, bracket, settings.currentYear, entry)) return false;
  if (!settings.period.contains(entry.time)) return true;
  const size_t end = text.find(kConnectionEnd);
  if (end == std::string_view::npos) return true;
  if (end + kDurationOffset > text.size()) return false;
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  if (!readDuration(text.substr(end + kDurationOffset), hours, minutes, seconds)) return false;
  // Check the run totals first, so that a refused line changes neither.
  int32_t totalHours = totals.dialHours;
  int32_t totalMinutes = totals.dialMinutes;
  int32_t totalSeconds = totals.dialSeconds;
  if (!addDialTime(totalHours, totalMinutes, totalSeconds, hours, minutes, seconds)) return false;
  if (!newdial(entry.tag.view(), list, index, hours, minutes, seconds)) return false;
  totals.dialHours = totalHours;
  totals.dialMinutes = totalMinutes;
  totals.dialSeconds = totalSeconds;
  return true;
}

[[gnu::cold, gnu::noinline]] void reportBadLine(const std::string& path, const LogEntry& entry,
                                                RunTotals& totals, ErrorLog& errors) {
  errors.printf("bad data in line %ld in %s\n", static_cast<long>(entry.lineNumber),
                path.c_str());
  ++totals.errorCount;
}

}  // namespace

void parsedial(const std::string& path, const ScanSettings& settings, LogEntry& entry,
               DialConnections& dialConnections, RunTotals& totals, ErrorLog& errors) {
  int64_t start = 0;
  FileLog file(path);
  int64_t end = file.size();
  entry.lineNumber = 0;
  LineReader reader(file);
  if (file.open()) {
    if (settings.scanMode == ScanMode::kFast) {
      const PeriodSpan span =
          findPeriodSpan(
              ScanContext{file, settings, entry, totals, errors}, StampLayout::kStampFirst);
      start = span.start;
      end = span.end;
    }
    totals.bytesScanned += static_cast<double>(std::max<int64_t>(0, end - start));
    reader.seek(start);
    totals.dialHours = 0;
    totals.dialMinutes = 0;
    totals.dialSeconds = 0;
    DialIndex index(dialConnections);
    std::span<char> line;
    // A failed read before the end position ends the scan.
    while (reader.position() < end && reader.next(line)) {
      ++entry.lineNumber;
      entry.line = line;
      if (!countDialLine(settings, entry, dialConnections, index, totals)) {
        reportBadLine(path, entry, totals, errors);
      }
    }
  } else {
    errors.printf("%s open error!\n", path.c_str());
    ++totals.errorCount;
  }
  carryDialTime(totals.dialHours, totals.dialMinutes, totals.dialSeconds);
  sortDialConnectionsByName(dialConnections);
}

}  // namespace ornix

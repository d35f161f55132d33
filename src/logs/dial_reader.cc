#include "logs/dial_reader.h"

#include <string>
#include <string_view>

#include "logs/log_scan.h"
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

// The dial reader as the skeleton's line handler.
class DialLines {
 public:
  DialLines(const ScanSettings& settings, DialConnections& list, RunTotals& totals)
      : settings_(settings), list_(list), index_(list), totals_(totals) {}

  // Only a log that opened resets the run's dial totals.
  void opened() {
    totals_.dialHours = 0;
    totals_.dialMinutes = 0;
    totals_.dialSeconds = 0;
  }

  bool line(LogEntry& entry) { return countDialLine(settings_, entry, list_, index_, totals_); }

  [[gnu::cold, gnu::noinline]] static void reportBadLine(const std::string& name,
                                                         const LogEntry& entry,
                                                         ErrorLog& errors) {
    errors.printf("bad data in line %lld in %s\n", static_cast<long long>(entry.lineNumber),
                  name.c_str());
  }

 private:
  const ScanSettings& settings_;
  DialConnections& list_;
  DialIndex index_;
  RunTotals& totals_;
};

// The line number is reset before the log is even opened, so the dial
// probes of fast positioning print line 0.
constexpr ScanRules kDialRules{StampLayout::kStampFirst, LineNumberReset::kBeforeOpening};

}  // namespace

LogRead parsedial(LogSource& log, const ScanSettings& settings, LogEntry& entry,
                  DialConnections& dialConnections, RunTotals& totals, ErrorLog& errors) {
  DialLines lines(settings, dialConnections, totals);
  const LogRead read = scanLog(ScanContext{log, settings, entry, totals, errors}, kDialRules, lines);
  // The carry and the name order come also after a log that did not open:
  // the reports take the list and totals as they stand.
  carryDialTime(totals.dialHours, totals.dialMinutes, totals.dialSeconds);
  sortDialConnectionsByName(dialConnections);
  return read;
}

}  // namespace ornix

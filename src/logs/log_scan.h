// The reader skeleton that the HTTP, dial and mail readers share: open the
// log ("%s open error!"), find the span to read (the whole log, or the
// period with fast positioning), add it to bytesScanned, and read it line
// by line into the run's entry, counting the lines. Owns that sequence and
// the few ways in which the readers have always differed in it (ScanRules);
// what a line means and how a bad one is reported is the reader's, its line
// handler's.
#ifndef ORNIX_LOGS_LOG_SCAN_H_
#define ORNIX_LOGS_LOG_SCAN_H_

#include <cstdint>
#include <optional>

#include "logs/line_reader.h"
#include "logs/positioning.h"
#include "logs/scan_context.h"

namespace ornix {

// When a scan sets entry.lineNumber to 0. The probes of fast positioning
// print the line number as it stands, so this shows in their messages.
enum class LineNumberReset {
  kBeforeOpening,     // dial: even for a log that does not open; its probes say 0
  kAfterPositioning,  // HTTP, mail: the probes print what the reader before left
};

// Where the three readers' skeletons differ. Each keeps what its reader has
// always done, because the error log and the reports show it.
struct ScanRules {
  StampLayout stamps;  // how fast positioning reads a line's time
  LineNumberReset lineNumberReset;
};

// How a reader fared with its log, for the run driver's messages and exit
// status.
struct LogRead {
  bool opened = false;     // false: the log could not be opened (its openFailure says why)
  bool readWhole = false;  // fast positioning was asked for a stream, which was read whole
  bool damaged = false;    // the log's bytes ended early (its damage() says why)
  bool readFailed = false;  // a read of its bytes failed (its readFailure() says why)
};

// The part of scanLog before the first line: resets entry.lineNumber as
// `rules` say, opens scan.log (a failure writes "%s open error!\n" with the
// log's name, counts it in errorCount and gives nullopt), finds the span (0
// to the log's size, or findPeriodSpan with fast positioning) and adds its
// length (never negative) to totals.bytesScanned. A stream (a pipe, standard
// input) has no size and cannot be bisected: its span is all of it, read
// whole, and its bytes count once read (scanLog). `read` tells how it went.
std::optional<PeriodSpan> beginScan(const ScanContext& scan, const ScanRules& rules,
                                    LogRead& read);

// The part of scanLog after the last line: a log whose bytes ended early
// (compressed data that is cut or corrupt) writes "%s damaged: %s\n" with
// its name and damage(), counts it in errorCount and sets read.damaged; a
// log a read of which failed writes "%s read error: %s\n" with its
// readFailure(), counts it and sets read.readFailed (and no damage that
// follows from it).
void endScan(const ScanContext& scan, LogRead& read);

// The line loop of a scan: every line from byte `from` while the read
// position is below `to`: read into entry.line (pointing into the loop's
// buffer, valid until the next line), counted in entry.lineNumber and given
// to handler.line(entry), which returns false for bad data; then
// handler.reportBadLine(name, entry, errors) writes the reader's message and
// totals.errorCount gains 1. A read that fails before `to` ends the loop
// (the last line would otherwise come again and again). A stream's bytes
// count in bytesScanned once read. Leaves entry.line empty; entry.blanked is
// cleared for each line, so that the handler's report can show the line as
// the log has it. Returns the read position it ended at: below `to` when a
// read failed (or the bytes ended) first.
//
// The handler's functions are called directly, not through a virtual call:
// the loop is the hot path of a run.
template <typename Handler>
int64_t readSpan(const ScanContext& scan, int64_t from, int64_t to, Handler& handler) {
  LogEntry& entry = scan.entry;
  LineReader lines(scan.log);
  lines.seek(from);
  // Straight into the entry: a copy through a local span made the next load
  // of it wait for the two halves the reader stored.
  while (lines.position() < to && lines.next(entry.line)) {
    ++entry.lineNumber;
    entry.blanked.clear();
    if (!handler.line(entry)) [[unlikely]] {
      handler.reportBadLine(scan.log.name(), entry, scan.errors);
      ++scan.totals.errorCount;
    }
  }
  if (!scan.log.seekable()) {
    scan.totals.bytesScanned += static_cast<double>(lines.position() - from);
  }
  entry.line = {};
  return lines.position();
}

// A reader's scan of scan.log: beginScan, then handler.opened() (the reader's
// own start, only for a log that opened), then readSpan over the span, then
// endScan.
template <typename Handler>
LogRead scanLog(const ScanContext& scan, const ScanRules& rules, Handler& handler) {
  LogRead read;
  const std::optional<PeriodSpan> span = beginScan(scan, rules, read);
  if (!span) return read;
  handler.opened();
  readSpan(scan, span->start, span->end, handler);
  endScan(scan, read);
  return read;
}

}  // namespace ornix

#endif  // ORNIX_LOGS_LOG_SCAN_H_

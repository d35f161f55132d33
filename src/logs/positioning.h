// Fast positioning: bisection over byte offsets for the first line at or
// after a moment, in a log whose lines are in time order. Owns the search
// and the line-start search under it; it reads the log the scan opened,
// through a probe reader of its own, and leaves the scan's reader alone.
#ifndef ORNIX_LOGS_POSITIONING_H_
#define ORNIX_LOGS_POSITIONING_H_

#include <cstddef>
#include <cstdint>

#include "logs/scan_context.h"

namespace ornix {

class LineReader;

// A probe reads one line: a small buffer does, where a scan's would read
// 256 KiB for every probe.
constexpr size_t kProbeBuffer = 4096;

// How far back the line-start search looks for a line break. Far enough for
// the longest lines a log has (and a sparse file's holes); a backward search
// is a fast backward search over the page cache, a few milliseconds for this
// much.
constexpr int64_t kLongestLineSearch = 4 << 20;

// A limit on what a search may read: once it is spent, the search stops
// where it stands (and findPeriodSpan reads the whole log instead).
class ReadBudget {
 public:
  virtual ~ReadBudget() = default;
  virtual bool spent() const = 0;
};

// The line-start search: the start of the line that contains byte `offset`
// of reader.source() (the next line's start when `offset` sits on a line
// break, CR-LF included). A negative offset cannot be sought: the search
// starts from the reader's position instead. At the end of the bytes the
// byte before the last one is looked at, so the last line's start comes
// back. Reads backwards in blocks through the source, no further than
// kLongestLineSearch bytes: an offset in a longer line gives the place where
// the search stopped. The reader's piece position is not moved.
int64_t findLineStart(LineReader& reader, int64_t offset);
// The same search, which looks no further back than `floor`: an offset
// whose line began earlier gives `floor`.
int64_t findLineStart(LineReader& reader, int64_t offset, int64_t floor);

// A line this long is no line of a log's own making (a crash's tail, a hole).
constexpr int64_t kLongLine = 64 << 10;

// HTTP log: the start of a line close to the first line stamped at or after
// `target`, found through `probe` (a reader of scan.log, which must be
// open; its position is moved). Probe lines are parsed as HTTP lines
// (httpline, with settings.urlLevel and currentYear) into scan.entry, which
// keeps what the last probe left; a probe that does not convert writes "bad
// data in line %lld in %s\n" (entry.lineNumber, the log's name), counts in
// totals.errorCount and is judged by the previous entry.time. entry.line is
// left empty.
int64_t getposhttp(const ScanContext& scan, LineReader& probe, double target,
                   const ReadBudget* budget = nullptr);

// Dial and mail logs: the same search with the timestamp at offset 0 of a
// probe line (only the timestamp parts, tag and time of scan.entry change)
// and its own stop rule: the first probe stamped at or after `target`, or a
// probe line at least as long as the window. A probe that does not convert
// writes "bad data in line %ld in %s\n" and counts an error. Returns the log
// size when a probe read reaches the end of the log, and stops when a pass
// leaves the window as it was (tiny windows of one- or two-character
// lines). entry.line is left empty.
int64_t getposlog(const ScanContext& scan, LineReader& probe, double target,
                  const ReadBudget* budget = nullptr);

// Where a log's lines carry their time: an HTTP line (first "[" of the
// line, probed by getposhttp), or a dial or mail line (the stamp at the
// line's start, probed by getposlog; the bound moves of findPeriodSpan read
// it at the line's last "[", as the readers do).
enum class StampLayout { kHttpLine, kStampFirst };

// The byte range a reader reads for the period [begin, end] with fast
// positioning.
struct PeriodSpan {
  int64_t start = 0;
  int64_t end = 0;
};

// The two bisections of settings.period in the open scan.log (getposhttp or
// getposlog, with their probes and messages), then each bound moved outward
// over the neighbouring lines that still belong to the period: the
// bisection may stop a line late at the start (a line stamped exactly at
// the target moves it on, and getposlog stops at the first probe at or after
// the target, wherever it lies) and a line early at the end. Lines whose
// time cannot be read are passed over on the way; the moves write no
// messages and leave scan.entry alone. One probe reader serves it all.
// A move over more than a few lines (many lines sharing the boundary stamp)
// goes by bisection over those lines. Whatever the log, positioning reads
// only a part of what a full read would: past that it gives up and the span
// is the whole log, read in full (the figures are the same either way).
PeriodSpan findPeriodSpan(const ScanContext& scan, StampLayout layout);

}  // namespace ornix

#endif  // ORNIX_LOGS_POSITIONING_H_

#include "logs/positioning.h"

#include <algorithm>

#include "base/text_words.h"
#include "logs/http_line.h"
#include "logs/line_reader.h"
#include "logs/timestamp.h"

namespace ornix {

namespace {

// Reads the line at `start` into entry.line (empty when nothing is left)
// and returns its length in characters.
int64_t readProbe(LineReader& reader, int64_t start, LogEntry& entry) {
  entry.line = {};
  reader.seek(start);
  std::span<char> piece;
  if (reader.next(piece)) entry.line = piece;
  return static_cast<int64_t>(entry.line.size());
}

struct Window {
  int64_t lo = 0;
  int64_t hi = 0;
  int64_t size() const { return hi - lo; }
  // The probe offset; the division truncates toward zero.
  int64_t mid() const { return (lo + hi) / 2 - 1; }
  // A line stamped exactly at the target moves lo.
  void update(int64_t mid, double time, double target) {
    if (time > target) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
};

// Where getposhttp and getposlog differ; each has always searched so.
struct SearchRules {
  StampLayout layout;  // how a probe's time is read, and a bad probe's message
  // A probe stamped at or after the target ends the search by itself (log);
  // otherwise only when its line also covers the window (HTTP).
  bool reachedEnds;
  // A window narrower than 7 bytes ends the search (HTTP).
  bool narrowEnds;
  // A probe read up to the end of the log gives the log size (log).
  bool sizeAtEnd;
};
constexpr SearchRules kHttpSearch{StampLayout::kHttpLine, false, true, false};
constexpr SearchRules kLogSearch{StampLayout::kStampFirst, true, false, true};
constexpr int64_t kNarrowWindow = 7;

// Parses the probe line in scan.entry for its time; a probe that does not
// convert is reported (the two searches always wrote different formats for
// the same text) and counted, and keeps the entry's previous time.
void judgeProbe(const ScanContext& scan, StampLayout layout) {
  LogEntry& entry = scan.entry;
  const ScanSettings& settings = scan.settings;
  if (layout == StampLayout::kHttpLine) {
    if (httpline(entry, settings.urlLevel, settings.currentYear) != HttpLineResult::kBadData) {
      return;
    }
    scan.errors.printf("bad data in line %lld in %s\n", static_cast<long long>(entry.lineNumber),
                       scan.log.name().c_str());
  } else {
    if (decodeTimestamp(entry.line, 0, settings.currentYear, entry)) return;
    scan.errors.printf("bad data in line %lld in %s\n", static_cast<long long>(entry.lineNumber),
                       scan.log.name().c_str());
  }
  ++scan.totals.errorCount;
}

int64_t bisect(const ScanContext& scan, LineReader& probe, double target,
               const SearchRules& rules, const ReadBudget* budget) {
  LogEntry& entry = scan.entry;
  // As a reader just opened: a first probe offset of -1 (a log of 0 or 1
  // bytes) searches from 0.
  probe.seek(0);
  const int64_t size = std::max<int64_t>(0, scan.log.size());
  Window window{0, size};
  int64_t pos = 0;
  for (bool done = false; !done;) {
    const int64_t mid = window.mid();
    // A line that reaches from before the window to its middle is a long one
    // (far longer than any line of a log): the probe lands in it, and the
    // search for its start need not leave the window.
    const int64_t floor = mid - window.lo >= kLongLine ? window.lo : 0;
    pos = findLineStart(probe, mid, floor);
    const int64_t length = readProbe(probe, pos, entry);
    if (length > 0) judgeProbe(scan, rules.layout);
    // Judged on the window before this pass's update.
    const bool reached = entry.time >= target;
    const bool covers = length >= window.size();
    done = rules.reachedEnds
               ? reached || covers
               : (reached && covers) || (rules.narrowEnds && window.size() < kNarrowWindow);
    const Window before = window;
    window.update(mid, entry.time, target);
    if (rules.sizeAtEnd && probe.position() == size) {
      entry.line = {};
      return size;
    }
    // Windows of two or three bytes do not shrink (mid falls on lo): a pass
    // that changes nothing would repeat for ever. An HTTP window of 7 bytes
    // or more always shrinks, and a narrower one has ended the search.
    if (window.lo == before.lo && window.hi == before.hi) done = true;
    if (budget != nullptr && budget->spent()) done = true;
  }
  entry.line = {};
  return pos;
}

}  // namespace

int64_t findLineStart(LineReader& reader, int64_t offset) { return findLineStart(reader, offset, 0); }

int64_t findLineStart(LineReader& reader, int64_t offset, int64_t floor) {
  LogSource& source = reader.source();
  int64_t at = offset >= 0 ? offset : reader.position();
  // The character at `at`: past the end of the bytes the search looks two
  // bytes earlier, as a reader of characters steps back over one it did not
  // get; a line break there (a CR-LF is one) ends the line before.
  char here[2];
  for (;;) {
    const size_t got = source.readAt(at, here, 2);
    if (got == 0) {
      if (at <= 1) return 0;
      at -= 2;
      continue;
    }
    if (here[0] == '\n') return at + 1;
    if (here[0] == '\r' && got == 2 && here[1] == '\n') return at + 2;
    break;
  }
  // Before it, the last LF ends the line before (a CR there can only stand
  // alone: the byte after it was no LF). Blocks of the file are searched
  // backwards, at most kLongestLineSearch bytes: beyond that the offset is
  // taken to lie in one long line (the tail a crash or preallocation leaves,
  // megabytes without a line break), which begins where the search stopped.
  char block[16384];
  const int64_t stop = std::max<int64_t>({0, floor, at - kLongestLineSearch});
  for (int64_t end = at; end > stop;) {
    const int64_t from = std::max<int64_t>(stop, end - static_cast<int64_t>(sizeof block));
    const size_t got = source.readAt(from, block, static_cast<size_t>(end - from));
    if (const char* lf = findLastByte(block, got, '\n')) return from + (lf - block) + 1;
    if (got < static_cast<size_t>(end - from)) break;  // a read that failed: no line break
    end = from;
  }
  return stop;
}

int64_t getposhttp(const ScanContext& scan, LineReader& probe, double target,
                   const ReadBudget* budget) {
  return bisect(scan, probe, target, kHttpSearch, budget);
}

int64_t getposlog(const ScanContext& scan, LineReader& probe, double target,
                  const ReadBudget* budget) {
  return bisect(scan, probe, target, kLogSearch, budget);
}

}  // namespace ornix

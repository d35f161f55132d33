#include "logs/positioning.h"

#include <algorithm>

#include "logs/http_line.h"
#include "logs/line_reader.h"
#include "logs/timestamp.h"

namespace ornix {

namespace {

// Single bytes of the file for the line-start search, which walks
// backwards: each read fetches a block ending just past the byte asked for
// (one more, for the LF after a CR), and the blocks grow while a long line
// is crossed.
class ByteWindow {
 public:
  explicit ByteWindow(LogSource& source) : source_(source) {}

  // The byte at `offset`, or -1 past the end of the file.
  int at(int64_t offset) {
    if (offset < start_ || offset >= start_ + static_cast<int64_t>(length_)) load(offset);
    if (offset >= start_ + static_cast<int64_t>(length_)) return -1;
    return static_cast<unsigned char>(block_[offset - start_]);
  }

 private:
  void load(int64_t offset) {
    const int64_t end = offset + 2;
    start_ = std::max<int64_t>(0, end - static_cast<int64_t>(blockSize_));
    length_ = source_.readAt(start_, block_, static_cast<size_t>(end - start_));
    blockSize_ = std::min(blockSize_ * 2, sizeof block_);
  }

  LogSource& source_;
  char block_[16384];
  size_t blockSize_ = 512;
  int64_t start_ = 0;
  size_t length_ = 0;
};

// One character read as a text stream gives it: a CR directly before an LF
// is one line break with it.
struct CharRead {
  bool lineBreak;
  int64_t after;  // the position after the character; unchanged at the end
};

CharRead readChar(ByteWindow& window, int64_t offset) {
  const int c = window.at(offset);
  if (c < 0) return {false, offset};
  if (c == '\n') return {true, offset + 1};
  if (c == '\r' && window.at(offset + 1) == '\n') return {true, offset + 2};
  return {false, offset + 1};
}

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
    scan.errors.printf("bad data in line %d in %s\n", entry.lineNumber, scan.log.name().c_str());
  } else {
    if (decodeTimestamp(entry.line, 0, settings.currentYear, entry)) return;
    scan.errors.printf("bad data in line %ld in %s\n", static_cast<long>(entry.lineNumber),
                       scan.log.name().c_str());
  }
  ++scan.totals.errorCount;
}

int64_t bisect(const ScanContext& scan, LineReader& probe, double target,
               const SearchRules& rules) {
  LogEntry& entry = scan.entry;
  // As a reader just opened: a first probe offset of -1 (a log of 0 or 1
  // bytes) searches from 0.
  probe.seek(0);
  const int64_t size = std::max<int64_t>(0, scan.log.size());
  Window window{0, size};
  int64_t pos = 0;
  for (bool done = false; !done;) {
    const int64_t mid = window.mid();
    pos = findLineStart(probe, mid);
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
  }
  entry.line = {};
  return pos;
}

}  // namespace

int64_t findLineStart(LineReader& reader, int64_t offset) {
  ByteWindow window(reader.source());
  int64_t at = offset >= 0 ? offset : reader.position();
  for (;;) {
    const CharRead c = readChar(window, at);
    if (c.lineBreak) return c.after;
    if (c.after <= 1) return 0;
    at = c.after - 2;  // the character before the one just read
  }
}

int64_t getposhttp(const ScanContext& scan, LineReader& probe, double target) {
  return bisect(scan, probe, target, kHttpSearch);
}

int64_t getposlog(const ScanContext& scan, LineReader& probe, double target) {
  return bisect(scan, probe, target, kLogSearch);
}

namespace {

// Reads the time of probe lines for the bound moves, on an entry of its own
// so that the reader's entry keeps what the bisection left in it.
class LineTimes {
 public:
  LineTimes(StampLayout layout, int currentYear, int32_t urlLevel)
      : layout_(layout), currentYear_(currentYear), urlLevel_(urlLevel) {}

  // The time of `line`, or false when it has none that can be read.
  bool timeOf(std::span<char> line, double& time) {
    if (line.empty()) return false;
    scratch_.line = line;
    const bool ok = layout_ == StampLayout::kHttpLine
                        ? httpline(scratch_, urlLevel_, currentYear_) == HttpLineResult::kOk
                        : decodeTimestamp(line, 0, currentYear_, scratch_);
    time = scratch_.time;
    return ok;
  }

 private:
  StampLayout layout_;
  int currentYear_;
  int32_t urlLevel_;
  LogEntry scratch_;
};

// The start of the line that ends just before the line start `pos` (> 0).
int64_t previousLineStart(LineReader& reader, int64_t pos) {
  char tail[2] = {0, 0};
  const int64_t from = std::max<int64_t>(0, pos - 2);
  const size_t got = reader.source().readAt(from, tail, static_cast<size_t>(pos - from));
  // Step back over the line break (a CR-LF is one), onto the line's last
  // character; a last line without a break ends at pos itself.
  int64_t last = pos - 1;
  if (got > 0 && tail[got - 1] == '\n') {
    last = got == 2 && tail[0] == '\r' ? pos - 3 : pos - 2;
  }
  return last < 0 ? 0 : findLineStart(reader, last);
}

int64_t moveStartBack(LineReader& reader, LineTimes& times, int64_t start, double begin) {
  std::span<char> line;
  for (int64_t at = start; at > 0;) {
    const int64_t previous = previousLineStart(reader, at);
    if (previous >= at) break;
    at = previous;
    reader.seek(at);
    if (!reader.next(line)) break;
    double time = 0;
    if (!times.timeOf(line, time)) continue;
    if (time < begin) break;
    start = at;
  }
  return start;
}

int64_t moveEndOn(LineReader& reader, LineTimes& times, int64_t end, double last) {
  std::span<char> line;
  reader.seek(end);
  while (reader.next(line)) {
    double time = 0;
    if (!times.timeOf(line, time)) continue;
    if (time > last) break;
    end = reader.position();
  }
  return end;
}

}  // namespace

PeriodSpan findPeriodSpan(const ScanContext& scan, StampLayout layout) {
  const ScanSettings& settings = scan.settings;
  const double begin = settings.period.begin;
  const double end = settings.period.end;
  const auto search = layout == StampLayout::kHttpLine ? getposhttp : getposlog;
  LineReader probe(scan.log, kProbeBuffer);
  PeriodSpan span;
  span.start = search(scan, probe, begin);
  span.end = search(scan, probe, end);
  LineTimes times(layout, settings.currentYear, settings.urlLevel);
  span.start = moveStartBack(probe, times, span.start, begin);
  span.end = moveEndOn(probe, times, span.end, end);
  return span;
}

}  // namespace ornix

// findPeriodSpan (positioning.h): the two bisections, then each bound moved
// outward over the lines that still belong to the period, within a budget
// of the bytes a full read would take.
#include <algorithm>
#include <span>
#include <string_view>

#include "logs/http_line.h"
#include "logs/line_reader.h"
#include "logs/positioning.h"
#include "logs/timestamp.h"

namespace ornix {

namespace {

// The probe reader's bytes, counted: positioning may read only a part of
// what the full read it is there to spare would (readBudget).
class CountedLog final : public LogSource, public ReadBudget {
 public:
  CountedLog(LogSource& log, int64_t budget) : LogSource(log.name()), log_(log), budget_(budget) {}
  bool open() override { return true; }  // the scan opened it
  int64_t size() const override { return log_.size(); }
  size_t readAt(int64_t offset, char* out, size_t count) override {
    const size_t got = log_.readAt(offset, out, count);
    bytesRead_ += static_cast<int64_t>(got);
    return got;
  }
  bool spent() const override { return bytesRead_ > budget_; }

 private:
  LogSource& log_;
  const int64_t budget_;
  int64_t bytesRead_ = 0;
};

// Reads the time of probe lines for the bound moves, on an entry of its own
// so that the reader's entry keeps what the bisection left in it. A line's
// time is the one its reader counts it at: an HTTP line's as httpline reads
// it, a dial or mail line's at its last "[" (so that a line with something
// before its stamp, a byte order mark say, which the bisection cannot read,
// is judged as the scan will count it).
class LineTimes {
 public:
  LineTimes(StampLayout layout, int currentYear, int32_t urlLevel)
      : layout_(layout), currentYear_(currentYear), urlLevel_(urlLevel) {}

  // The time of `line`, or false when it has none that can be read.
  bool timeOf(std::span<char> line, double& time) {
    if (line.empty()) return false;
    scratch_.line = line;
    bool ok = false;
    if (layout_ == StampLayout::kHttpLine) {
      ok = httpline(scratch_, urlLevel_, currentYear_) == HttpLineResult::kOk;
    } else {
      const size_t bracket = std::string_view(line.data(), line.size()).rfind('[');
      ok = bracket != std::string_view::npos &&
           decodeTimestamp(line, bracket, currentYear_, scratch_);
    }
    time = scratch_.time;
    return ok;
  }

 private:
  StampLayout layout_;
  int currentYear_;
  int32_t urlLevel_;
  LogEntry scratch_;
};

// What positioning may read: an eighth of the log, so that a log it cannot
// search (megabytes without a line break, or a log out of time order) costs
// little more than the full read it then gets; and always this much, since
// a small log's blocks are read over and over by the probes and cost
// nothing.
constexpr int64_t kLeastBudget = 4 << 20;
int64_t readBudget(int64_t size) { return std::max(size / 8, kLeastBudget); }

// The moves first walk line by line, as far as this: a bisection that
// stopped where the period begins or ends leaves a line or two to move.
constexpr int kWalkedLines = 16;

// A piece of the log (a line, or the first piece of a longer one) with a
// time that can be read.
struct TimedPiece {
  int64_t start = 0;
  int64_t end = 0;  // where the next piece begins
  double time = 0;
};

// The bound moves over the log, through the probe reader.
class BoundMoves {
 public:
  BoundMoves(LineReader& reader, LineTimes& times, const CountedLog& log)
      : reader_(reader), times_(times), log_(log) {}

  // Positioning has read more than a full read would.
  bool spent() const { return log_.spent(); }

  // The start moved back over the lines before it that belong to the period
  // (with a piece stamped at or after `begin`), lines without a readable
  // time passed over: the earliest such line of the run of them that ends
  // at `start`.
  int64_t moveStartBack(int64_t start, double begin) {
    int64_t at = start;
    for (int walked = 0; walked < kWalkedLines; ++walked) {
      if (at <= 0 || spent()) return start;
      const int64_t previous = previousLineStart(at);
      if (previous >= at) return start;
      double time = 0;
      const bool timed = lastTimeOf(previous, at, time);
      at = previous;
      if (!timed) continue;
      if (time < begin) return start;
      start = at;
    }
    // Still in the period: the first timed line of [0, at) at or after
    // `begin`, by bisection (in a log in time order every timed line before
    // it is earlier, so the walk would stop right before it).
    int64_t lo = 0;  // a line start, or where a timed piece ends
    int64_t hi = at;
    while (lo < hi && !spent()) {
      const int64_t from = middleLineStart(lo, hi);
      TimedPiece piece;
      if (!firstTimed(from, hi, piece)) {
        hi = from;
      } else if (piece.time >= begin) {
        start = piece.start;
        hi = from;
      } else {
        lo = piece.end;
      }
    }
    return start;
  }

  // The end moved on over the lines after it that belong to the period
  // (stamped at or before `last`), lines without a readable time passed
  // over: the end of the last such piece before a later one.
  int64_t moveEndOn(int64_t end, double last) {
    std::span<char> line;
    reader_.seek(end);
    for (int walked = 0; walked < kWalkedLines; ++walked) {
      if (spent() || !reader_.next(line)) return end;
      double time = 0;
      if (!times_.timeOf(line, time)) continue;
      if (time > last) return end;
      end = reader_.position();
    }
    // Still in the period: the last timed piece of [lo, size) at or before
    // `last`, by bisection (in a log in time order the timed pieces before
    // it are all in the period).
    int64_t lo = reader_.position();  // every piece of [end, lo) has no time
    int64_t hi = std::max(lo, log_.size());
    while (lo < hi && !spent()) {
      const int64_t from = middleLineStart(lo, hi);
      TimedPiece piece;
      if (!firstTimed(from, hi, piece) || piece.time > last) {
        hi = from;
      } else {
        end = piece.end;
        lo = piece.end;
      }
    }
    return end;
  }

 private:
  // Where a bisection step over [lo, hi) reads from: the start of the line
  // at the window's middle, not before lo. In a window of a few bytes the
  // middle can be the line break that ends the window, whose line starts at
  // hi: the step then reads from lo, since from hi it would find nothing and
  // leave the window as it was, step after step, until the budget is spent.
  int64_t middleLineStart(int64_t lo, int64_t hi) {
    const int64_t from = std::max(lo, findLineStart(reader_, lo + (hi - lo) / 2));
    return from < hi ? from : lo;
  }

  // The start of the line that ends just before the line start `pos` (> 0).
  int64_t previousLineStart(int64_t pos) {
    char tail[2] = {0, 0};
    const int64_t from = std::max<int64_t>(0, pos - 2);
    const size_t got = reader_.source().readAt(from, tail, static_cast<size_t>(pos - from));
    // Step back over the line break (a CR-LF is one), onto the line's last
    // character; a last line without a break ends at pos itself.
    int64_t last = pos - 1;
    if (got > 0 && tail[got - 1] == '\n') {
      last = got == 2 && tail[0] == '\r' ? pos - 3 : pos - 2;
    }
    return last < 0 ? 0 : findLineStart(reader_, last);
  }

  // The time of the last piece with a readable time that starts in
  // [from, limit), a line: a line longer than a piece is read as several,
  // and the scan counts each at its own time (in a log in time order, its
  // last is its latest).
  bool lastTimeOf(int64_t from, int64_t limit, double& time) {
    std::span<char> line;
    bool timed = false;
    reader_.seek(from);
    while (reader_.position() < limit && !spent() && reader_.next(line)) {
      double pieceTime = 0;
      if (times_.timeOf(line, pieceTime)) {
        time = pieceTime;
        timed = true;
      }
    }
    return timed;
  }

  // The first piece with a readable time that starts in [from, limit).
  bool firstTimed(int64_t from, int64_t limit, TimedPiece& piece) {
    std::span<char> line;
    reader_.seek(from);
    for (int64_t at = from; at < limit && !spent() && reader_.next(line); at = reader_.position()) {
      if (times_.timeOf(line, piece.time)) {
        piece.start = at;
        piece.end = reader_.position();
        return true;
      }
    }
    return false;
  }

  LineReader& reader_;
  LineTimes& times_;
  const CountedLog& log_;
};

}  // namespace

PeriodSpan findPeriodSpan(const ScanContext& scan, StampLayout layout) {
  const ScanSettings& settings = scan.settings;
  const auto search = layout == StampLayout::kHttpLine ? getposhttp : getposlog;
  const int64_t size = std::max<int64_t>(0, scan.log.size());
  CountedLog counted(scan.log, readBudget(size));
  LineReader probe(counted, kProbeBuffer);
  PeriodSpan span;
  span.start = search(scan, probe, settings.period.begin, &counted);
  span.end = search(scan, probe, settings.period.end, &counted);
  LineTimes times(layout, settings.currentYear, settings.urlLevel);
  BoundMoves moves(probe, times, counted);
  span.start = moves.moveStartBack(span.start, settings.period.begin);
  span.end = moves.moveEndOn(span.end, settings.period.end);
  // Positioning that reads more than a full read is no use: read it all.
  if (counted.spent()) return PeriodSpan{0, size};
  return span;
}

}  // namespace ornix

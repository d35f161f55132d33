/*
 * Divides the span into equal slots and writes one dial-up connection after another, about one to
 * a slot, until the line count is reached. Every line goes through DialWriter::line, which keeps
 * the clock from running backwards and drops whatever comes after the last allowed line, so a
 * connection may be cut off in the middle. The summary is counted while writing and so describes
 * the lines really written.
 */
#include "genlogs/dial_log.h"

#include <algorithm>
#include <string_view>

#include "genlogs/random.h"

namespace ornix::genlogs {
namespace {

struct Link {
  std::string_view name;
  std::string_view number;
  std::string_view connected;
};

constexpr Link kMain = {"ISP-Main", "555-0100", "connected at 64000 bps"};
constexpr Link kMainLower = {"isp-main", "555-0100", "connected at 64000 bps"};
constexpr Link kBackup = {"ISP-Backup", "555-0199", "connected at 33600 bps"};
constexpr Link kMobile = {"Mobile-GPRS", "*99#", "connected"};

// Writes the lines of one log; counts them and stops at the chosen number.
class DialWriter {
 public:
  DialWriter(const DialLogOptions& options, const TimeSpan& span, TextOut& out)
      : options_(options), span_(span), out_(out) {}

  bool full() const { return summary_.lines >= options_.lines; }

  // One line at `at` (moved on to keep time order, kept within the span):
  // "[stamp] <name> <text...>".
  void line(int64_t at, const Link& link, std::string_view text, std::string_view more = {}) {
    if (full()) return;
    // A moment before the previous line is raised to that line's time, and one after the span is
    // lowered to its last second, so equal stamps can occur.
    clock_ = std::min(std::max(clock_, at), span_.last());
    char* const start = out_.room(256);
    formatStamp(clock_, start);
    char* p = start + kStampLength;
    // formatStamp leaves out the closing bracket, so it is added here.
    p = writeText(writeText(writeText(p, "] "), link.name), " ");
    p = writeText(writeText(p, text), more);
    out_.advance(writeText(p, out_.eol()));
    ++summary_.lines;
  }

  // The connection-end line with its time, "H:MM:SS".
  void disconnected(int64_t at, const Link& link, int64_t seconds) {
    // line() would drop the text silently, so without this check the summary would count a
    // connection that is not in the log.
    if (full()) return;
    char time[32];
    // Hours are not padded, minutes and seconds are: 16944 seconds become 4:42:24.
    char* p = writeDecimal(time, static_cast<uint64_t>(seconds / 3600));
    *p++ = ':';
    *p++ = static_cast<char>('0' + seconds / 600 % 6);
    *p++ = static_cast<char>('0' + seconds / 60 % 10);
    *p++ = ':';
    *p++ = static_cast<char>('0' + seconds % 60 / 10);
    *p++ = static_cast<char>('0' + seconds % 10);
    line(at, link, "disconnected, connection time ", std::string_view(time, p - time));
    ++summary_.connections;
    summary_.connectedSeconds += static_cast<uint64_t>(seconds);
  }

  int64_t clock() const { return clock_; }
  const DialLogSummary& summary() const { return summary_; }

 private:
  const DialLogOptions& options_;
  const TimeSpan& span_;
  TextOut& out_;
  int64_t clock_ = 0;
  DialLogSummary summary_;
};

}  // namespace

DialLogSummary writeDialLog(const DialLogOptions& options, const TimeSpan& span, TextOut& out) {
  Random random(options.seed, 2);
  DialWriter w(options, span, out);
  // About three lines a connection: the connections share the span evenly,
  // each starting a little after its share begins and ending within it.
  const int64_t slots = std::max<int64_t>(1, options.lines / 3);
  const int64_t slot = std::max<int64_t>(1, (span.last() - span.first() + 1) / slots);
  for (int64_t s = 0; !w.full(); ++s) {
    // Busy lines use up lines faster and a cut-off quotient leaves some over, so `s` may pass the
    // last slot; further connections then start in that last slot again.
    int64_t t = span.first() + std::min(s, slots - 1) * slot + random.below64(slot / 8 + 1);
    // The draws are taken in a fixed order, so adding or moving one changes the rest of the log
    // for the same seed.
    const Link* link = random.oneIn(30) ? &kMobile : random.oneIn(40) ? &kMainLower : &kMain;
    if (link != &kMobile && random.oneIn(12)) {
      w.line(t, *link, "dialing ", link->number);
      w.line(t + 5, *link, "line busy");
      link = &kBackup;
      // Counts from the writer's clock, not from `t`, because the busy line may have been moved
      // on.
      t = w.clock() + 30 + random.below(60);
    }
    w.line(t, *link, "dialing ", link->number);
    w.line(w.clock() + 20 + random.below(20), *link, link->connected);
    const int64_t room = std::max<int64_t>(60, slot * 3 / 4);
    // The clock never passes the end of the span, so the cap is not negative, but it can be 0.
    // With 200 lines over 7 days there are 66 slots of 9163 seconds, and `room` is 6872.
    const int64_t seconds = std::min<int64_t>(60 + random.below64(room), span.last() - w.clock());
    w.disconnected(w.clock() + seconds, *link, seconds);
  }
  return w.summary();
}

}  // namespace ornix::genlogs

// The bracketed timestamp that every log line carries, "[DD/Mon/YYYY:HH:MM:SS"
// with an optional zone, "]" and a tag word, and the period test. This unit
// owns the decoding; which "[" of a line is used is the reader's choice.
#ifndef ORNIX_LOGS_TIMESTAMP_H_
#define ORNIX_LOGS_TIMESTAMP_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "stats/log_entry.h"

namespace ornix {

// 1..12 for an exact, case-sensitive "Jan" .. "Dec", else 0.
int32_t monthdecode(std::string_view word);

// The three separators of the timestamp whose "[" is at `line[bracket]`:
// bracket+3, +7 and +12, as far as they fall on the line's text (never past
// its end, never on its final line break, so that a copy of the line in the
// error log still ends its entry). The others are SIZE_MAX.
struct SeparatorPlaces {
  size_t at[3];
  // Whether one of them lies in [from, to).
  bool within(size_t from, size_t to) const {
    for (const size_t place : at) {
      if (place >= from && place < to) return true;
    }
    return false;
  }
};
inline SeparatorPlaces separatorPlaces(std::span<const char> line, size_t bracket) {
  size_t text = line.size();
  if (text > 0 && line[text - 1] == '\n') --text;
  if (bracket < text && text - bracket > 12) {  // the usual line: all three on its text
    return SeparatorPlaces{{bracket + 3, bracket + 7, bracket + 12}};
  }
  const auto place = [&](size_t offset) {
    return bracket < text && offset < text - bracket ? bracket + offset : SIZE_MAX;
  };
  return SeparatorPlaces{{place(3), place(7), place(12)}};
}

// Overwrites those separators (`places`, of this line) with blanks, noting
// in `blanked` each byte it changes and what stood there.
inline void blankSeparators(std::span<char> line, const SeparatorPlaces& places,
                            BlankedBytes& blanked) {
  for (const size_t place : places.at) {
    if (place == SIZE_MAX || line[place] == ' ') continue;
    if (blanked.count < 3) {
      blanked.at[blanked.count] = static_cast<uint16_t>(place);
      blanked.was[blanked.count] = line[place];
      ++blanked.count;
    }
    line[place] = ' ';
  }
}
inline void blankSeparators(std::span<char> line, size_t bracket, BlankedBytes& blanked) {
  blankSeparators(line, separatorPlaces(line, bracket), blanked);
}

// Decodes the timestamp whose "[" is at `line[bracket]`: blanks the
// separators (blankSeparators), reads day, month word, year, hour, minute
// and second into `entry` as the text "[%d %s %d %d:%d:%d] %s" gives them
// (blanks skipped before each number and word), the tag word after "]" into
// entry.tag (cleared when the line yields none), and the date-time into
// entry.time: the value parseDateTime gives for "%d.%d.%d %d:%d:%d" of the
// parts, bit for bit; two-digit years are read relative to `currentYear`.
// Returns false (bad data) when the six parts cannot all be read, a number
// overflows, or they form no valid date and time; entry.time then keeps its
// previous value. A `bracket` past the line is bad data.
bool decodeTimestamp(std::span<char> line, size_t bracket, int currentYear, LogEntry& entry);
// The same for a line whose separators the caller has blanked already.
bool decodeBlankedTimestamp(std::span<char> line, size_t bracket, int currentYear,
                            LogEntry& entry);

// The period test: begin <= time <= end, both ends included.
inline bool inPeriod(double time, double begin, double end) { return begin <= time && time <= end; }

}  // namespace ornix

#endif  // ORNIX_LOGS_TIMESTAMP_H_

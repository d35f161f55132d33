// LogEntry: the scratch record of the current log line, one instance per run
// shared by all readers. Readers fill it and the store reads it. Its texts,
// timestamp parts and time live on from line to line; only the amounts are
// cleared before each line.
#ifndef ORNIX_STATS_LOG_ENTRY_H_
#define ORNIX_STATS_LOG_ENTRY_H_

#include <cstdint>
#include <cstring>
#include <span>

#include "base/fixed_text.h"
#include "stats/traffic_amounts.h"

namespace ornix {

// The date of the last timestamp converted by its fixed layout: the raw
// bytes of its day, month word and year, its parts and its day count; and
// the clock of that stamp on that date: the bytes of "HH:MM:SS", its parts
// and the whole date-time. Consecutive lines mostly share their date, and
// many their second, so the decoder converts a date once and a second once.
// Kept and read by the timestamp decoder alone.
struct StampDateCache {
  uint64_t head = 0;  // the bytes of the day and the month word
  uint32_t tail = 0;  // the bytes of the year
  int32_t day = 0;
  int32_t month = 0;
  int32_t year = 0;
  int32_t days = 0;  // encodeDate of the date
  bool valid = false;
  bool clockValid = false;  // the clock below is of the date above
  uint64_t clock = 0;       // the bytes of "HH:MM:SS"
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  double time = 0;  // the date-time of the date and the clock
};

// The bytes of the current line that the timestamp decoder blanked in place
// (its separators), with what stood there, so that the copy of a bad line
// in the error log is the line as the log has it. The reader skeleton clears
// it for each line.
struct BlankedBytes {
  uint8_t count = 0;
  uint16_t at[3] = {};  // offsets in the line (a piece is at most 1999 bytes)
  char was[3] = {};

  void clear() { count = 0; }
  // Puts the blanked bytes back into `copy`, a copy of the first `size`
  // bytes of the line.
  void restore(char* copy, size_t size) const {
    for (uint8_t i = 0; i < count; ++i) {
      if (at[i] < size) copy[at[i]] = was[i];
    }
  }
};

// The HTTP byte counts of the current line as whole numbers, beside their
// 80-bit values: sums of whole numbers are exact in 64 bits while they stay
// in range, and adding them as integers costs far less. Valid only while
// LogEntry::amountsWhole is set.
struct WholeAmounts {
  int64_t received = 0;
  int64_t sent = 0;
};

struct LogEntry : TrafficAmounts {
  // HTTP: the first token of the line; room for the longest textual IPv6
  // address (45 characters).
  FixedText<46> clientAddress;
  FixedText<64> loginName;      // HTTP: login column; mail: the user counted
  FixedText<2048> site;         // HTTP GET: request target cut at urlLevel
  // True only while the current line is a GET line that set `site`; the
  // store files a visited site only then.
  bool siteSet = false;
  // True while the line's amounts are all in `whole`: an HTTP line whose byte
  // count is a whole number within 64 bits (or none). The HTTP parser sets
  // it; every other line leaves it false, and is summed in 80 bits.
  bool amountsWhole = false;
  WholeAmounts whole;
  int32_t day = 0;
  int32_t month = 0;  // 1..12, or 0 for an unknown month word
  int32_t year = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  double time = 0;         // the line's timestamp as a date-time
  // Lines read so far by the current scan: 64 bits, since a log of billions
  // of lines is a few hundred gigabytes.
  int64_t lineNumber = 0;
  // The current line with its line break: points into the line reader's
  // buffer and is valid until the reader's next read. Writable, because the
  // timestamp decoder blanks its separators in place.
  std::span<char> line;
  BlankedBytes blanked;  // what the decoder blanked in `line`
  FixedText<2048> tag;  // the word after the timestamp's "]"
  StampDateCache dateCache;

  // Sets the ten amounts to 0 and forgets the line's site; texts, timestamp
  // parts and time stay.
  void clearAmounts() {
    // A copy from the constant: a plain assignment of zeros compiles to a
    // string instruction that costs more to start than this whole clear.
    std::memcpy(static_cast<TrafficAmounts*>(this), &kNoAmounts, sizeof kNoAmounts);
    siteSet = false;
    amountsWhole = false;
    whole = WholeAmounts{};
  }
};

}  // namespace ornix

#endif  // ORNIX_STATS_LOG_ENTRY_H_

#include "logs/timestamp.h"

#include <cstdio>
#include <cstring>

#include "base/ascii.h"
#include "base/date_time.h"
#include "base/text_words.h"
#include "base/whole_number.h"

namespace ornix {

namespace {


// Reads a text the way the scanf family reads "%d", "%s", literals and
// blanks of a format, without its cost: no locale, no copies.
class FormatReader {
 public:
  FormatReader(const char* begin, const char* end) : p_(begin), end_(end) {}

  // A blank of the format: any run of white space, also none.
  void skipSpace() {
    while (p_ < end_ && isAsciiSpace(*p_)) ++p_;
  }

  bool literal(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  // "%d": white space, an optional sign, at least one digit. A value outside
  // the 32-bit range is refused rather than wrapped.
  bool integer(int32_t& value) {
    skipSpace();
    std::string_view rest(p_, static_cast<size_t>(end_ - p_));
    if (readDecimal(rest, value) != ScanResult::kRead) return false;
    p_ = rest.data();
    return true;
  }

  // "%s": white space, then a non-empty run up to the next white space.
  bool word(std::string_view& text) {
    skipSpace();
    const char* start = p_;
    while (p_ < end_ && !isAsciiSpace(*p_)) ++p_;
    text = std::string_view(start, static_cast<size_t>(p_ - start));
    return p_ != start;
  }

 private:
  const char* p_;
  const char* end_;
};

struct Stamp {
  int32_t day, month, year, hour, minute, second;
};

// Out of the plain range the conversion depends on the text's own rules
// (two-digit years follow the current year, and so on): build the text and
// let parseDateTime judge it, which keeps both paths bit-identical.
[[gnu::noinline]] bool convertThroughText(const Stamp& s, int currentYear, double& time) {
  char text[96];
  std::snprintf(text, sizeof text, "%d.%d.%d %d:%d:%d", s.day, s.month, s.year, s.hour, s.minute,
                s.second);
  return parseDateTime(text, currentYear, time);
}

// Three- and four-digit years are taken as written, so in this range the
// text would give exactly what encodeDateTime (its formula) gives.
bool plainDate(const Stamp& s) {
  return s.day >= 1 && s.day <= 31 && s.month >= 1 && s.month <= 12 && s.year >= 100 &&
         s.year <= 9999;
}
bool plainTime(const Stamp& s) {
  return s.hour >= 0 && s.hour <= 23 && s.minute >= 0 && s.minute <= 59 && s.second >= 0 &&
         s.second <= 59;
}

bool convert(const Stamp& s, int currentYear, double& time) {
  if (!plainDate(s) || !plainTime(s)) return convertThroughText(s, currentYear, time);
  if (!isValidDate(s.year, s.month, s.day)) return false;
  time = encodeDateTime(s.year, s.month, s.day, s.hour, s.minute, s.second, 0);
  return true;
}

int32_t twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// The cache key of a fixed stamp at p: the bytes of its day, month word and
// year. They are read around the separators: a wide load over those bytes,
// just stored one by one, would wait for the stores.
void dateKey(const char* p, uint64_t& head, uint32_t& tail) {
  uint16_t day, month;
  std::memcpy(&day, p + 1, 2);
  std::memcpy(&month, p + 4, 2);
  head = day | uint64_t{month} << 16 | uint64_t{static_cast<unsigned char>(p[6])} << 32;
  std::memcpy(&tail, p + 8, 4);
}

enum class FixedStamp {
  kNo,           // not the fixed layout: the general reading decides
  kRead,         // read at the fixed offsets
  kCachedDate,   // read, and the date is the cached one (its day count holds)
  kCachedClock,  // the date and the clock are the cached ones (the date-time holds)
};

// The stamp as the logs write it, "[DD Mon YYYY HH:MM:SS" after blanking,
// read at its fixed offsets. It gives exactly what the general reading
// gives, and declines (kNo) whenever the text differs in any way; the month
// word must be one of the twelve, since a name has no white space. A date,
// or a date and clock, whose bytes equal the cached ones were checked when
// they were cached.
FixedStamp readFixedStamp(const char* p, const char* end, const StampDateCache& cache,
                          Stamp& s) {
  if (end - p < 22) return FixedStamp::kNo;
  if (p[0] != '[' || p[3] != ' ' || p[7] != ' ' || p[12] != ' ' || isAsciiDigit(p[21])) {
    return FixedStamp::kNo;
  }
  uint64_t head;
  uint32_t tail;
  dateKey(p, head, tail);
  const bool cachedDate = cache.valid && head == cache.head && tail == cache.tail;
  if (cachedDate && cache.clockValid && loadWord(p + 13) == cache.clock) {
    s = Stamp{cache.day, cache.month, cache.year, cache.hour, cache.minute, cache.second};
    return FixedStamp::kCachedClock;
  }
  const auto digits = [p](int from, int count) {
    for (int k = from; k < from + count; ++k) {
      if (!isAsciiDigit(p[k])) return false;
    }
    return true;
  };
  if (!digits(13, 2) || p[15] != ':' || !digits(16, 2) || p[18] != ':' || !digits(19, 2)) {
    return FixedStamp::kNo;
  }
  s.hour = twoDigits(p + 13);
  s.minute = twoDigits(p + 16);
  s.second = twoDigits(p + 19);
  if (cachedDate) {
    s.day = cache.day;
    s.month = cache.month;
    s.year = cache.year;
    return FixedStamp::kCachedDate;
  }
  if (!digits(1, 2) || !digits(8, 4)) return FixedStamp::kNo;
  s.month = monthdecode(std::string_view(p + 4, 3));
  if (s.month == 0) return FixedStamp::kNo;
  s.day = twoDigits(p + 1);
  s.year = twoDigits(p + 8) * 100 + twoDigits(p + 10);
  return FixedStamp::kRead;
}

// Caches the date of the fixed stamp at p, which converted directly; the
// clock cached with the last date no longer holds.
void rememberDate(const char* p, const Stamp& s, StampDateCache& cache) {
  dateKey(p, cache.head, cache.tail);
  cache.day = s.day;
  cache.month = s.month;
  cache.year = s.year;
  cache.days = encodeDate(s.year, s.month, s.day);
  cache.valid = true;
  cache.clockValid = false;
}

// Caches the clock of the fixed stamp at p, whose date is the cached one
// and whose date-time `time` converted directly.
void rememberClock(const char* p, const Stamp& s, double time, StampDateCache& cache) {
  cache.clock = loadWord(p + 13);
  cache.hour = s.hour;
  cache.minute = s.minute;
  cache.second = s.second;
  cache.time = time;
  cache.clockValid = true;
}

// The general reading of "[%d %s %d %d:%d:%d": parts are stored as they are
// read, so a stamp that stops early leaves the rest as it was.
bool readStamp(FormatReader& in, Stamp& s, LogEntry& entry) {
  std::string_view monthWord;
  if (!in.literal('[') || !in.integer(s.day)) return false;
  entry.day = s.day;
  if (!in.word(monthWord)) return false;
  s.month = entry.month = monthdecode(monthWord);
  if (!in.integer(s.year)) return false;
  entry.year = s.year;
  if (!in.integer(s.hour)) return false;
  entry.hour = s.hour;
  if (!in.literal(':') || !in.integer(s.minute)) return false;
  entry.minute = s.minute;
  if (!in.literal(':') || !in.integer(s.second)) return false;
  entry.second = s.second;
  return true;
}

}  // namespace

int32_t monthdecode(std::string_view word) {
  if (word.size() != 3) return 0;
  // The names differ in their letters, so at most one matches: a lookup by
  // the first letter finds it without twelve comparisons.
  const auto is = [word](const char* name) { return std::memcmp(word.data(), name, 3) == 0; };
  switch (word[0]) {
    case 'J':
      return is("Jan") ? 1 : is("Jun") ? 6 : is("Jul") ? 7 : 0;
    case 'F':
      return is("Feb") ? 2 : 0;
    case 'M':
      return is("Mar") ? 3 : is("May") ? 5 : 0;
    case 'A':
      return is("Apr") ? 4 : is("Aug") ? 8 : 0;
    case 'S':
      return is("Sep") ? 9 : 0;
    case 'O':
      return is("Oct") ? 10 : 0;
    case 'N':
      return is("Nov") ? 11 : 0;
    case 'D':
      return is("Dec") ? 12 : 0;
    default:
      return 0;
  }
}

bool decodeTimestamp(std::span<char> line, size_t bracket, int currentYear, LogEntry& entry) {
  if (bracket < line.size()) blankSeparators(line, bracket, entry.blanked);
  return decodeBlankedTimestamp(line, bracket, currentYear, entry);
}

bool decodeBlankedTimestamp(std::span<char> line, size_t bracket, int currentYear,
                            LogEntry& entry) {
  entry.tag.clear();
  if (bracket >= line.size()) return false;
  const char* const p = line.data() + bracket;
  const char* const end = line.data() + line.size();
  FormatReader in(p, end);
  Stamp s{};
  const FixedStamp fixed = readFixedStamp(p, end, entry.dateCache, s);
  if (fixed != FixedStamp::kNo) {
    entry.day = s.day;
    entry.month = s.month;
    entry.year = s.year;
    entry.hour = s.hour;
    entry.minute = s.minute;
    entry.second = s.second;
    in = FormatReader(p + 21, end);
  } else if (!readStamp(in, s, entry)) {
    return false;
  }
  std::string_view tag;
  if (in.literal(']') && in.word(tag)) entry.tag = tag;
  double time = 0;
  StampDateCache& cache = entry.dateCache;
  if (fixed == FixedStamp::kCachedClock) {
    time = cache.time;
  } else if (fixed == FixedStamp::kCachedDate && plainTime(s)) {
    time = encodeDateTimeOfDays(cache.days, s.hour, s.minute, s.second, 0);
    rememberClock(p, s, time, cache);
  } else {
    if (!convert(s, currentYear, time)) return false;
    if (fixed == FixedStamp::kRead && plainDate(s) && plainTime(s)) {
      rememberDate(p, s, cache);
      rememberClock(p, s, time, cache);
    }
  }
  entry.time = time;
  return true;
}

}  // namespace ornix

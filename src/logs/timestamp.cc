#include "logs/timestamp.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "run/date_time.h"

namespace ornix {

namespace {

// White space as the C locale's isspace has it.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a text the way the scanf family reads "%d", "%s", literals and
// blanks of a format, without its cost: no locale, no copies.
class FormatReader {
 public:
  FormatReader(const char* begin, const char* end) : p_(begin), end_(end) {}

  // A blank of the format: any run of white space, also none.
  void skipSpace() {
    while (p_ < end_ && isSpace(*p_)) ++p_;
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
    bool negative = false;
    if (p_ < end_ && (*p_ == '+' || *p_ == '-')) negative = *p_++ == '-';
    if (p_ == end_ || !isDigit(*p_)) return false;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    bool overflow = false;
    for (; p_ < end_ && isDigit(*p_); ++p_) {
      magnitude = magnitude * 10 + (*p_ - '0');
      if (magnitude > kLimit) {
        overflow = true;
        magnitude = kLimit + 1;  // keeps consuming digits without wrapping
      }
    }
    if (overflow || (!negative && magnitude == kLimit)) return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
  }

  // "%s": white space, then a non-empty run up to the next white space.
  bool word(std::string_view& text) {
    skipSpace();
    const char* start = p_;
    while (p_ < end_ && !isSpace(*p_)) ++p_;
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

bool convert(const Stamp& s, int currentYear, double& time) {
  const bool plain = s.day >= 1 && s.day <= 31 && s.month >= 1 && s.month <= 12 && s.year >= 100 &&
                     s.year <= 9999 && s.hour >= 0 && s.hour <= 23 && s.minute >= 0 &&
                     s.minute <= 59 && s.second >= 0 && s.second <= 59;
  if (!plain) return convertThroughText(s, currentYear, time);
  // Three- and four-digit years are taken as written, so the text would give
  // exactly this value: encodeDateTime is the formula parseDateTime uses.
  if (!isValidDate(s.year, s.month, s.day)) return false;
  time = encodeDateTime(s.year, s.month, s.day, s.hour, s.minute, s.second, 0);
  return true;
}

int32_t twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// The stamp as the logs write it, "[DD Mon YYYY HH:MM:SS" after blanking,
// read at its fixed offsets. It gives exactly what the general reading
// gives, and declines (false) whenever the text differs in any way; the
// month word must be one of the twelve, since a name has no white space.
bool readFixedStamp(const char* p, const char* end, Stamp& s) {
  if (end - p < 22) return false;
  const auto digits = [p](int from, int count) {
    for (int k = from; k < from + count; ++k) {
      if (!isDigit(p[k])) return false;
    }
    return true;
  };
  if (p[0] != '[' || !digits(1, 2) || p[3] != ' ' || p[7] != ' ' || !digits(8, 4) || p[12] != ' ' ||
      !digits(13, 2) || p[15] != ':' || !digits(16, 2) || p[18] != ':' || !digits(19, 2) ||
      isDigit(p[21])) {
    return false;
  }
  s.month = monthdecode(std::string_view(p + 4, 3));
  if (s.month == 0) return false;
  s.day = twoDigits(p + 1);
  s.year = twoDigits(p + 8) * 100 + twoDigits(p + 10);
  s.hour = twoDigits(p + 13);
  s.minute = twoDigits(p + 16);
  s.second = twoDigits(p + 19);
  return true;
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

void blankSeparators(std::span<char> line, size_t bracket) {
  // The final line break stays, so that a copy in the error log still ends
  // its entry.
  size_t text = line.size();
  if (text > 0 && line[text - 1] == '\n') --text;
  for (const size_t offset : {size_t{3}, size_t{7}, size_t{12}}) {
    if (bracket + offset < text) line[bracket + offset] = ' ';
  }
}

bool decodeTimestamp(std::span<char> line, size_t bracket, int currentYear, LogEntry& entry) {
  entry.tag.clear();
  if (bracket >= line.size()) return false;
  blankSeparators(line, bracket);
  const char* const end = line.data() + line.size();
  FormatReader in(line.data() + bracket, end);
  Stamp s{};
  if (readFixedStamp(line.data() + bracket, end, s)) {
    entry.day = s.day;
    entry.month = s.month;
    entry.year = s.year;
    entry.hour = s.hour;
    entry.minute = s.minute;
    entry.second = s.second;
    in = FormatReader(line.data() + bracket + 21, end);
  } else if (!readStamp(in, s, entry)) {
    return false;
  }
  std::string_view tag;
  if (in.literal(']') && in.word(tag)) entry.tag = tag;
  double time = 0;
  if (!convert(s, currentYear, time)) return false;
  entry.time = time;
  return true;
}

}  // namespace ornix

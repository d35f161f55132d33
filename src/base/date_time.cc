/*
 * Turns date-time texts into day counts, and day counts back into calendar parts. parseDateTime
 * runs a Scanner over the text through scanDate and then scanTime; if that fails, a second Scanner
 * starts again at the first character and tries the text as a time alone. The steps share the
 * scanner's position, and a piece that is not found puts it back, so that the next form can be
 * tried from there. Ranges are checked after the numbers are read and before a value is formed.
 */
#include "base/date_time.h"

#include <cmath>

namespace ornix {

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table; isValidDate tests it before calling.
int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

constexpr int64_t kDaysFrom1970To1899 = -25569;  // 30 December 1899

// Reads a date-time text the way the conversion's rules describe: blanks are
// spaces, and an optional separator is taken only together with the number
// after it, so a text like "23:" leaves the colon unread.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  size_t pos() const { return pos_; }
  void setPos(size_t pos) { pos_ = pos; }
  bool atEnd() const { return pos_ >= text_.size(); }

  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  // A run of digits, taken while the value read so far is below 1000.
  bool number(int& value, int& digits) {
    // Kept from before the blanks, so that a failed read gives them back too.
    const size_t start = pos_;
    skipBlanks();
    value = 0;
    digits = 0;
    // The limit is tested before each digit, so the value stays below 10000: "10000" reads as 1000
    // and leaves its last "0". Leading zeros do not use up the limit.
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && value < 1000) {
      value = value * 10 + (text_[pos_] - '0');
      ++digits;
      ++pos_;
    }
    if (digits == 0) pos_ = start;
    return digits > 0;
  }
  bool number(int& value) {
    int digits = 0;
    return number(value, digits);
  }

  bool separator(char c) {
    const size_t start = pos_;
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    pos_ = start;
    return false;
  }

  // "AM" or "PM" in any case: 0 none, 1 AM, 2 PM.
  int amPm() {
    const size_t start = pos_;
    skipBlanks();
    if (pos_ + 1 < text_.size() && (text_[pos_ + 1] | 0x20) == 'm') {
      const char c = text_[pos_] | 0x20;
      if (c == 'a' || c == 'p') {
        pos_ += 2;
        return c == 'a' ? 1 : 2;
      }
    }
    pos_ = start;
    return 0;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// An optional separator followed by a number: both are read, or neither.
bool separatedNumber(Scanner& in, char separator, int& value, int& digits) {
  // The separator may already be taken when the number turns out missing, so the position returns
  // to before it.
  const size_t start = in.pos();
  if (in.separator(separator) && in.number(value, digits)) return true;
  in.setPos(start);
  return false;
}
bool separatedNumber(Scanner& in, char separator, int& value) {
  int digits = 0;
  return separatedNumber(in, separator, value, digits);
}

bool scanDate(Scanner& in, int currentYear, int32_t& days) {
  in.skipBlanks();
  int day = 0, month = 0, year = 0, digits = 0;
  if (!in.number(day) || !separatedNumber(in, '.', month)) return false;
  if (separatedNumber(in, '.', year, digits)) {
    // The digits are counted, not the value, so "005" stays year 5. In 2002 the base is 1952: "60"
    // gives 1960, while "51" gives 1951, below the base, and becomes 2051.
    if (digits <= 2) {
      const int centuryBase = currentYear - 50;
      year += centuryBase / 100 * 100;
      if (year < centuryBase) year += 100;
    }
  } else {
    year = currentYear;
  }
  in.separator('.');
  if (!isValidDate(year, month, day)) return false;
  days = encodeDate(year, month, day);
  return true;
}

bool scanTime(Scanner& in, int64_t& milliseconds) {
  int marker = in.amPm();
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  if (!in.number(hour)) return false;
  if (separatedNumber(in, ':', minute) && separatedNumber(in, ':', second)) {
    separatedNumber(in, '.', millisecond);
  }
  in.skipBlanks();
  if (marker == 0) {
    marker = in.amPm();
    in.skipBlanks();
  }
  // With a marker the hour is on the 12-hour clock: 12 AM becomes 0, 12 PM goes through 0 back to
  // 12, and 7 PM becomes 19.
  if (marker != 0) {
    if (hour < 1 || hour > 12) return false;
    if (hour == 12) hour = 0;
    if (marker == 2) hour += 12;
  }
  if (hour >= 24 || minute >= 60 || second >= 60 || millisecond >= 1000) return false;
  milliseconds = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  return true;
}

}  // namespace

bool isValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month);
}

double encodeDateTime(int year, int month, int day, int hour, int minute, int second,
                      int millisecond) {
  return encodeDateTimeOfDays(encodeDate(year, month, day), hour, minute, second, millisecond);
}

int dayOfWeek(double dateTime) {
  // Day 0, 30 December 1899, was a Saturday.
  const long long day = static_cast<long long>(std::floor(dateTime));
  // A remainder of a negative number can be negative in C++, hence the added 7. Day 0 gives 5 + 1
  // = 6, Saturday.
  return static_cast<int>(((day + 5) % 7 + 7) % 7) + 1;
}

CivilDateTime decodeDateTime(double value) {
  double wholeDays = std::floor(value);
  int64_t milliseconds = std::llround((value - wholeDays) * kMillisecondsPerDay);
  // Rounding can reach a full day when the value lies within half a millisecond of midnight; it
  // then counts as 0:00 of the next day, which keeps the hour below 24.
  if (milliseconds >= kMillisecondsPerDay) {
    milliseconds -= kMillisecondsPerDay;
    wholeDays += 1;
  }
  // Civil date from days since 1970 (the inverse of encodeDate).
  const int64_t z = static_cast<int64_t>(wholeDays) + kDaysFrom1970To1899 + 719468;
  // Years start on 1 March here, so that a leap day comes last; an era is 400 years or 146097
  // days. Division truncates toward zero, so a negative z is shifted first to round down.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  CivilDateTime parts;
  parts.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  parts.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  parts.year = static_cast<int>(yearOfEra + era * 400 + (parts.month <= 2));
  parts.millisecond = static_cast<int>(milliseconds % 1000);
  parts.second = static_cast<int>(milliseconds / 1000 % 60);
  parts.minute = static_cast<int>(milliseconds / 60000 % 60);
  parts.hour = static_cast<int>(milliseconds / 3600000);
  return parts;
}

bool parseDateTime(std::string_view text, int currentYear, double& result) {
  Scanner in(text);
  int32_t days = 0;
  int64_t milliseconds = 0;
  bool ok = scanDate(in, currentYear, days);
  if (ok) {
    in.skipBlanks();
    // Text after a date must start with a valid time, or the date is dropped as well. What follows
    // that time is ignored, whereas a time alone must reach the end.
    if (!in.atEnd()) ok = scanTime(in, milliseconds);
  }
  if (ok) {
    result = days + milliseconds / static_cast<double>(kMillisecondsPerDay);
    return true;
  }
  Scanner timeOnly(text);
  if (scanTime(timeOnly, milliseconds) && timeOnly.atEnd()) {
    result = milliseconds / static_cast<double>(kMillisecondsPerDay);
    return true;
  }
  return false;
}

}  // namespace ornix

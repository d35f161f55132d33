// Date-time values and the date-time text conversion shared by the command
// line, the settings file and the log readers. A date-time is a double that
// counts days since 30 December 1899 00:00:00, the fraction being the time of
// day. This unit owns the calendar arithmetic; it knows nothing of the clock.
#ifndef ORNIX_BASE_DATE_TIME_H_
#define ORNIX_BASE_DATE_TIME_H_

#include <cstdint>
#include <string_view>

namespace ornix {

struct CivilDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// True when the day exists in its month of a year from 1 to 9999.
bool isValidDate(int year, int month, int day);

// Days since 30 December 1899 of a valid date (proleptic Gregorian).
constexpr int32_t encodeDate(int year, int month, int day) {
  const int64_t y = year - (month <= 2);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Days since 1 January 1970, moved to the count's own origin.
  return static_cast<int32_t>(era * 146097 + dayOfEra - 719468 + 25569);
}

// days + ((((h*60)+m)*60+s)*1000+ms)/86400000.0, the one formula every path
// that forms a date-time uses, so that the values are bit-identical. The
// parts must be valid (isValidDate, h < 24, m < 60, s < 60, ms < 1000).
double encodeDateTime(int year, int month, int day, int hour, int minute, int second,
                      int millisecond);
// The same formula on a day count of encodeDate, for callers that keep the
// day count of a date they see again and again. Inline: the log readers call
// it for every line.
inline double encodeDateTimeOfDays(int32_t days, int hour, int minute, int second,
                                   int millisecond) {
  const int64_t milliseconds =
      ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  return days + milliseconds / 86400000.0;
}

// ISO day of the week of a date-time: 1 for Monday ... 7 for Sunday.
int dayOfWeek(double dateTime);

// Splits a date-time into its parts. The time is rounded to the millisecond;
// the day is the whole day at or before the value.
CivilDateTime decodeDateTime(double value);

// The date-time text conversion: a date in day.month[.year] order with
// optional time (h[:m[:s[.ms]]] with an optional AM/PM marker), or a time
// alone, which lands on 30 December 1899. Years written with one or two digits
// and dates without a year are read relative to `currentYear`. Returns false,
// leaving `result` untouched, when the text holds no valid date-time.
bool parseDateTime(std::string_view text, int currentYear, double& result);

}  // namespace ornix

#endif  // ORNIX_BASE_DATE_TIME_H_

// Date-time values and the date-time text conversion shared by the command
// line, the settings file and the log readers. A date-time is a double that
// counts days since 30 December 1899 00:00:00, the fraction being the time of
// day. This unit owns the calendar arithmetic; it knows nothing of the clock.
#ifndef ORNIX_RUN_DATE_TIME_H_
#define ORNIX_RUN_DATE_TIME_H_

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

// Days since 30 December 1899 of a valid date.
int32_t encodeDate(int year, int month, int day);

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

#endif  // ORNIX_RUN_DATE_TIME_H_

/*
 * Converts between seconds, day numbers and civil dates in integer arithmetic, and maps shares of
 * traffic to moments. Formatting splits a second count into day and second of the day, then turns
 * the day into a date; parsing checks the fields and goes the other way. TimeSpan sums the hourly
 * weights into a table once, and at() only walks it. The character writers add no terminating
 * null.
 */
#include "genlogs/calendar.h"

#include <algorithm>
#include <cstring>

namespace ornix::genlogs {
namespace {

// Month m starts at 3 * (m - 1), so December is at 33.
constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";

// The traffic of each hour of a working day, relative; weekends carry a
// fifth of it.
constexpr double kHourWeights[24] = {1, 1, 1,  1,  1,  1, 2, 4, 10, 10, 10, 10,
                                     7, 9, 10, 10, 10, 6, 3, 3, 2,  2,  2,  1};
// The weights of a working day add up to 117, so a weekend day has 23.4 and a full week 631.8.
constexpr double kWeekendShare = 0.2;

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Expects 0..99; a larger value would yield a character that is no digit.
void twoDigits(int value, char* out) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

void fourDigits(int value, char* out) {
  twoDigits(value / 100, out);
  twoDigits(value % 100, out + 2);
}

// A second as its date and time of day.
struct Moment {
  CivilDate date;
  int second = 0;  // of the day
};

Moment momentOf(int64_t seconds) {
  // Division truncates toward zero, so times before 1970 need their own branch to round down: -1
  // becomes day -1, second 86399.
  const int64_t day = seconds >= 0 ? seconds / kSecondsPerDay : (seconds + 1) / kSecondsPerDay - 1;
  return {civilFromDays(day), static_cast<int>(seconds - day * kSecondsPerDay)};
}

// "HH:MM:SS".
void writeClock(const Moment& m, char* out) {
  twoDigits(m.second / 3600, out);
  out[2] = ':';
  twoDigits(m.second / 60 % 60, out + 3);
  out[5] = ':';
  twoDigits(m.second % 60, out + 6);
}

}  // namespace

// The day-number algorithms of H. Hinnant's "chrono-compatible low-level
// date algorithms", years counted from March so February comes last.
int64_t daysFromCivil(const CivilDate& date) {
  // January and February count with the year before. For 29 February 2000, y is 1999, era 4, yoe
  // 399, mp 11, doy 365 and doe 146096, which gives day 11016.
  const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (date.month + 9) % 12;
  // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: 31 for April, 61
  // for May.
  const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out the leap days before dividing. On the last day of an era, doe 146096,
  // they give 145999 / 365 = 399; without the last term it would be year 400, one too many.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

bool parseIsoDate(std::string_view text, int64_t& days) {
  // The length is tested first, so the indexing here and below stays inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int fields[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8};
  const size_t lengths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      fields[f] = fields[f] * 10 + (text[i] - '0');
    }
  }
  const CivilDate date{fields[0], fields[1], fields[2]};
  // The month must be checked before the day, because daysInMonth uses it as a table index.
  if (date.year < 1900 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > daysInMonth(date.year, date.month)) {
    return false;
  }
  days = daysFromCivil(date);
  return true;
}

void formatStamp(int64_t seconds, char* out) {
  const Moment m = momentOf(seconds);
  out[0] = '[';
  twoDigits(m.date.day, out + 1);
  out[3] = '/';
  std::memcpy(out + 4, kMonths.data() + 3 * (m.date.month - 1), 3);
  out[7] = '/';
  fourDigits(m.date.year, out + 8);
  out[12] = ':';
  writeClock(m, out + 13);
}

size_t formatSettingsDate(int64_t seconds, char* out) {
  const Moment m = momentOf(seconds);
  twoDigits(m.date.day, out);
  out[2] = '.';
  twoDigits(m.date.month, out + 3);
  out[5] = '.';
  fourDigits(m.date.year, out + 6);
  out[10] = ' ';
  writeClock(m, out + 11);
  return 19;
}

TimeSpan::TimeSpan(int64_t firstDay, int32_t days)
    : first_(firstDay * kSecondsPerDay),
      last_((firstDay + std::max(days, 1)) * kSecondsPerDay - 1) {
  const int32_t count = std::max(days, 1);
  hourEnds_.reserve(static_cast<size_t>(count) * 24);
  double sum = 0;
  for (int32_t d = 0; d < count; ++d) {
    // 1 January 1970 was a Thursday: day 2 and 3 of each week are weekend.
    const int64_t weekday = ((firstDay + d) % 7 + 7) % 7;
    const double share = weekday == 2 || weekday == 3 ? kWeekendShare : 1.0;
    for (double w : kHourWeights) {
      sum += w * share;
      hourEnds_.push_back(sum);
    }
  }
  // Scales the running sums to shares of the whole: in a week from Monday, Monday ends at 117 /
  // 631.8, about 0.185.
  for (double& e : hourEnds_) e /= sum;
  hourEnds_.back() = 1.0;
}

int64_t TimeSpan::at(double progress, size_t& hour) const {
  progress = std::clamp(progress, 0.0, 1.0);
  // From any starting cursor, the loops below settle on the first hour whose end lies beyond
  // `progress`, or on the last hour when `progress` is 1.
  if (hour >= hourEnds_.size()) hour = 0;
  while (hour > 0 && hourEnds_[hour - 1] > progress) --hour;
  while (hour + 1 < hourEnds_.size() && hourEnds_[hour] <= progress) ++hour;
  const double start = hour == 0 ? 0.0 : hourEnds_[hour - 1];
  const double width = hourEnds_[hour] - start;
  const double within = width > 0 ? (progress - start) / width : 0.0;
  // Progress is spread evenly within the hour. At progress 1, `within` is 1 and would give 3600,
  // the first second after the span, so it is capped at 3599.
  const int64_t second = std::min<int64_t>(3599, static_cast<int64_t>(within * 3600));
  return std::min(last_, first_ + static_cast<int64_t>(hour) * 3600 + second);
}

}  // namespace ornix::genlogs

// Dates and times of the generated logs: civil dates as day numbers, the
// bracketed log timestamp, and the span of the logs with its daily rhythm.
// Times are whole seconds since 1 January 1970 in the gateway's local time
// (the logs carry no zone the readers use). Nothing here writes a file.
#ifndef ORNIX_GENLOGS_CALENDAR_H_
#define ORNIX_GENLOGS_CALENDAR_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ornix::genlogs {

constexpr int64_t kSecondsPerDay = 86400;

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

// Days since 1 January 1970 of a valid civil date, and back.
int64_t daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(int64_t days);

// Reads "YYYY-MM-DD" (a real date, years 1900..9999) into `days`. Returns
// false, leaving `days` untouched, for anything else.
bool parseIsoDate(std::string_view text, int64_t& days);

// The length of a log timestamp up to its seconds: "[DD/Mon/YYYY:HH:MM:SS".
constexpr size_t kStampLength = 21;

// Writes the kStampLength characters "[DD/Mon/YYYY:HH:MM:SS" of `seconds`
// (years 1000..9999) to `out`, without the closing bracket.
void formatStamp(int64_t seconds, char* out);

// Writes "D.M.YYYY H:M:S" with two-digit fields, the date-time form of the
// settings files, to `out` (at least 20 bytes); returns its length.
size_t formatSettingsDate(int64_t seconds, char* out);

// The span of the logs: whole days from `firstDay`, and where in it a given
// share of the traffic falls. Office hours carry most of it, nights and
// weekends little.
class TimeSpan {
 public:
  // `days` >= 1.
  TimeSpan(int64_t firstDay, int32_t days);

  int64_t first() const { return first_; }  // the first second of the span
  int64_t last() const { return last_; }    // the last second, included

  // The second by which the share `progress` (0..1, clamped) of the traffic
  // has passed; never decreasing as `progress` grows. `hour` is a cursor the
  // caller keeps between calls (start it at 0) so that rising progress costs
  // no search.
  int64_t at(double progress, size_t& hour) const;

 private:
  int64_t first_;
  int64_t last_;
  std::vector<double> hourEnds_;  // the share of traffic by the end of each hour
};

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_CALENDAR_H_

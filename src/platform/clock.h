// Clock: the current local date and time, the one source of "now" of a run.
// The system clock lives behind this interface so that tests inject a fixed
// one; this unit owns no calendar arithmetic (see base/date_time.h).
#ifndef ORNIX_PLATFORM_CLOCK_H_
#define ORNIX_PLATFORM_CLOCK_H_

#include <memory>

namespace ornix {

// A moment of the local calendar, as the system tells it.
struct LocalTime {
  int year = 1899;
  int month = 12;  // 1..12
  int day = 30;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;  // 0..59 (a leap second reads as 59)
  int millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual LocalTime now() const = 0;
};

// A clock that always answers the same moment.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime moment) : moment_(moment) {}
  LocalTime now() const override { return moment_; }

 private:
  LocalTime moment_;
};

// The system's local time. When the environment sets SOURCE_DATE_EPOCH (the
// usual convention for reproducible output: seconds since 1970 UTC), that
// moment, in local time, is answered instead, so that reports can be
// compared byte for byte.
std::unique_ptr<Clock> systemClock();

}  // namespace ornix

#endif  // ORNIX_PLATFORM_CLOCK_H_

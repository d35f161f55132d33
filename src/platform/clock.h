// Clock: the current local date and time, the one source of "now" of a run.
// The system clock lives behind this interface so that tests inject a fixed
// one; this unit owns no calendar arithmetic (see run/date_time.h).
#ifndef ORNIX_PLATFORM_CLOCK_H_
#define ORNIX_PLATFORM_CLOCK_H_

#include <memory>

#include "run/date_time.h"

namespace ornix {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual CivilDateTime now() const = 0;
};

// A clock that always answers the same moment.
class FixedClock : public Clock {
 public:
  explicit FixedClock(CivilDateTime moment) : moment_(moment) {}
  CivilDateTime now() const override { return moment_; }

 private:
  CivilDateTime moment_;
};

// The system's local time. When the environment sets SOURCE_DATE_EPOCH (the
// usual convention for reproducible output: seconds since 1970 UTC), that
// moment, in local time, is answered instead, so that reports can be
// compared byte for byte.
std::unique_ptr<Clock> systemClock();

// ISO day of the week of a date-time: 1 for Monday ... 7 for Sunday.
int dayOfWeek(double dateTime);

}  // namespace ornix

#endif  // ORNIX_PLATFORM_CLOCK_H_

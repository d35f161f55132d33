/*
 * Answers the local time from gettimeofday, or one fixed moment when SOURCE_DATE_EPOCH holds a
 * usable number. Both paths break their seconds down in fromLocalTime. The variable is read once
 * per systemClock call, so a clock already made does not follow later changes.
 */
#include <sys/time.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"

namespace ornix {

namespace {

LocalTime fromLocalTime(time_t seconds, int millisecond) {
  struct tm local {};
  localtime_r(&seconds, &local);
  LocalTime parts;
  parts.year = local.tm_year + 1900;
  parts.month = local.tm_mon + 1;
  parts.day = local.tm_mday;
  parts.hour = local.tm_hour;
  parts.minute = local.tm_min;
  parts.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  parts.millisecond = millisecond;
  return parts;
}

class SystemClock : public Clock {
 public:
  LocalTime now() const override {
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    return fromLocalTime(tv.tv_sec, static_cast<int>(tv.tv_usec / 1000));
  }
};

}  // namespace

std::unique_ptr<Clock> systemClock() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch) {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // strtoll leaves errno alone on success, hence the reset above; ERANGE marks overflow and *end
    // leftover text. "12x" or "-5" falls through to the running clock.
    if (errno == 0 && *end == '\0' && seconds >= 0) {
      return std::make_unique<FixedClock>(fromLocalTime(static_cast<time_t>(seconds), 0));
    }
  }
  return std::make_unique<SystemClock>();
}

}  // namespace ornix

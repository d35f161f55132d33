/*
 * Reads the local time from GetLocalTime at each now(), or fixes it at SOURCE_DATE_EPOCH when that
 * holds a whole, non-negative number the C library can convert.
 */
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"

namespace ornix {

namespace {

class SystemClock : public Clock {
 public:
  LocalTime now() const override {
    SYSTEMTIME local;
    GetLocalTime(&local);
    LocalTime parts;
    parts.year = local.wYear;
    parts.month = local.wMonth;
    parts.day = local.wDay;
    parts.hour = local.wHour;
    parts.minute = local.wMinute;
    parts.second = local.wSecond;
    parts.millisecond = local.wMilliseconds;
    return parts;
  }
};

}  // namespace

std::unique_ptr<Clock> systemClock() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch) {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    struct tm local {};
    const __time64_t t = seconds;
    // The tests run left to right: errno is checked for strtoll's overflow before _localtime64_s,
    // which may set errno itself, is called. When one fails, as for "12x", the running clock is
    // returned instead.
    if (errno == 0 && *end == '\0' && seconds >= 0 && _localtime64_s(&local, &t) == 0) {
      LocalTime parts;
      parts.year = local.tm_year + 1900;
      parts.month = local.tm_mon + 1;
      parts.day = local.tm_mday;
      parts.hour = local.tm_hour;
      parts.minute = local.tm_min;
      parts.second = local.tm_sec;
      return std::make_unique<FixedClock>(parts);
    }
  }
  return std::make_unique<SystemClock>();
}

}  // namespace ornix

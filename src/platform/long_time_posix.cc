#include <ctime>

#include "platform/long_time.h"

namespace ornix {

std::string longTimeText(int hour, int minute, int second) {
  struct tm moment {};
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  moment.tm_mday = 1;
  moment.tm_year = 100;
  char text[64];
  // "%X" is the locale's time representation, the T_FMT of LC_TIME.
  const size_t size = std::strftime(text, sizeof text, "%X", &moment);
  return std::string(text, size);
}

}  // namespace ornix

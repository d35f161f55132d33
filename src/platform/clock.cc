#include "platform/clock.h"

#include <cmath>

namespace ornix {

int dayOfWeek(double dateTime) {
  // Day 0, 30 December 1899, was a Saturday.
  const long long day = static_cast<long long>(std::floor(dateTime));
  return static_cast<int>(((day + 5) % 7 + 7) % 7) + 1;
}

}  // namespace ornix

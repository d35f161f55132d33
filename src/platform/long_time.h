// The platform's long time format: how the reports write a time of day
// (the locale's LC_TIME time format; "%H:%M:%S" in the C locale).
#ifndef ORNIX_PLATFORM_LONG_TIME_H_
#define ORNIX_PLATFORM_LONG_TIME_H_

#include <string>

namespace ornix {

// `hour`:`minute`:`second` in the long time format of the current LC_TIME.
std::string longTimeText(int hour, int minute, int second);

}  // namespace ornix

#endif  // ORNIX_PLATFORM_LONG_TIME_H_

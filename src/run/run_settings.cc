/*
 * Resets the filters, period and run switch of a settings block and stores the year passed in by
 * the caller.
 */
#include "run/run_settings.h"

#include "run/date_time.h"

namespace ornix {

void applyDefaults(RunSettings& settings, int currentYear) {
  settings.currentYear = currentYear;
  settings.login.clear();
  settings.ip.clear();
  settings.begin = encodeDateTime(1900, 1, 1, 0, 0, 0, 0);
  settings.end = encodeDateTime(2100, 1, 1, 0, 0, 0, 0);
  settings.runSwitch = 1;
}

}  // namespace ornix

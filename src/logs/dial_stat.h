// DialStat: the dial statistics of one connection name, and dialConnections,
// their list in order of first appearance (the dial reader sorts it by name
// at its end). This header owns the layout; the dial reader fills it.
#ifndef ORNIX_LOGS_DIAL_STAT_H_
#define ORNIX_LOGS_DIAL_STAT_H_

#include <cstdint>
#include <vector>

#include "run/fixed_text.h"

namespace ornix {

struct DialStat {
  FixedText<40> name;  // the connection name, in the form first seen
  int32_t hours = 0;   // sums of the parts, carried only when printed
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t dials = 0;  // connection-end lines counted
};

using DialConnections = std::vector<DialStat>;

// Sorts by name, byte-wise ascending ("B" before "a"); stable.
void sortDialConnectionsByName(DialConnections& dialConnections);

}  // namespace ornix

#endif  // ORNIX_LOGS_DIAL_STAT_H_

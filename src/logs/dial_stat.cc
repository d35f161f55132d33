#include "logs/dial_stat.h"

#include <algorithm>

namespace ornix {

void sortDialConnectionsByName(DialConnections& dialConnections) {
  // string_view compares as unsigned bytes, which is the order required.
  std::stable_sort(dialConnections.begin(), dialConnections.end(),
                   [](const DialStat& a, const DialStat& b) { return a.name.view() < b.name.view(); });
}

}  // namespace ornix

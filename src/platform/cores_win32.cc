#include <windows.h>

#include <bit>

#include "platform/cores.h"

namespace ornix {

// A process runs in one processor group (of at most 64 logical processors)
// unless it spreads its threads itself: its affinity mask is within that
// group.
int availableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
    return std::popcount(static_cast<unsigned long long>(process));
  }
  const DWORD active = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return active > 0 ? static_cast<int>(active) : 1;
}

}  // namespace ornix

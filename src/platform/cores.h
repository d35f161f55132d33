// How many cores the process may run on, for the readers that split a log
// over threads. Owns that one question to the operating system.
#ifndef ORNIX_PLATFORM_CORES_H_
#define ORNIX_PLATFORM_CORES_H_

namespace ornix {

// The cores this process may be scheduled on: its affinity set (Linux:
// sched_getaffinity, so a container's or taskset's limit counts; Windows:
// the process's affinity mask within its processor group). At least 1.
int availableCores();

}  // namespace ornix

#endif  // ORNIX_PLATFORM_CORES_H_

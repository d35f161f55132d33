// What the process sets up for itself before a run: the locale categories it
// takes from the environment and how it treats a closed output pipe.
#ifndef ORNIX_PLATFORM_PROCESS_H_
#define ORNIX_PLATFORM_PROCESS_H_

namespace ornix {

// Takes LC_TIME and LC_COLLATE (only those) from the environment, and makes
// a write to a closed pipe (`ornix | head`) a failed write, which the reports
// ignore, instead of the end of the process.
void prepareProcess();

}  // namespace ornix

#endif  // ORNIX_PLATFORM_PROCESS_H_

// The run driver: one run of the program from the command-line words to the
// exit status. It owns the order of the phases and the exit codes; every
// phase's work belongs to its own unit.
#ifndef ORNIX_RUN_RUN_H_
#define ORNIX_RUN_RUN_H_

#include <cstdio>
#include <span>
#include <string>

#include "platform/clock.h"
#include "platform/interrupts.h"
#include "settings/input_files.h"
#include "settings/mail_address_map.h"
#include "settings/run_settings.h"
#include "stats/dial_stat.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;      // a log could not be read, or a report not written in full
constexpr int kExitInvalidWord = 2;  // a begin, end or days value did not convert

// What the run needs from the world outside.
struct Environment {
  const Clock& clock;
  std::string programDir;  // where bare settings file names are looked up
  std::FILE* out;          // standard output
  std::FILE* err;          // standard error
  // Where the report files' temporary files are held while they are made,
  // so that a run told to end leaves none; null: nowhere.
  InterruptWatch* interrupts = nullptr;
};

// The state of one run, passed piece by piece to the phases.
struct Run {
  RunSettings settings;
  RunTotals totals;
  StatsStore store;
  DialConnections dialConnections;
  MailAddressMap mailAddressMap;
  LogEntry entry;
  InputFiles inputs;  // what the run reads, which none of its outputs may replace
};

// Runs the program on `words` (the arguments after the program name) and
// returns the exit status.
int runMain(std::span<const std::string> words, const Environment& env);

}  // namespace ornix

#endif  // ORNIX_RUN_RUN_H_

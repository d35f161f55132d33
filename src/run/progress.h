// ProgressMeter: the one line on standard error that tells, while a long
// scan runs, which log is read, how much of it and how fast. It shows only
// on a terminal, and only once a scan has lasted a while (a scheduler, a web
// server or a test never sees it); it overwrites itself, and is cleared when
// the scan ends. Owns that line; the run driver begins and ends it around
// each log, and the log's reads tell it what they read (WatchedLog), from
// every thread a scan reads on: how much is the sum of their bytes.
#ifndef ORNIX_RUN_PROGRESS_H_
#define ORNIX_RUN_PROGRESS_H_

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "logs/log_source.h"

namespace ornix {

class ProgressMeter final : public WatchedLog::Watcher {
 public:
  // Writes to `out` only when `terminal`; `clock` gives seconds on a steady
  // clock, and may be called from several threads at once. The line appears
  // once a scan has lasted `showAfter` seconds.
  ProgressMeter(std::FILE* out, bool terminal, std::function<double()> clock,
                double showAfter = 1.0);
  ~ProgressMeter() override { end(); }
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  // A scan of `log` begins; its size is asked for once it is read (a
  // stream has none, and then the line shows the bytes read alone). Called
  // while no read of the log runs, as end() is.
  void begin(const LogSource& log);
  // Any number of threads may report their reads at once; one of them at a
  // time writes the line, the others go on reading.
  void bytesRead(int64_t offset, size_t count) override;
  // The scan ended: the line, if it was shown, is cleared.
  void end();

 private:
  void show(int64_t bytes, double now);

  std::FILE* out_;
  const bool terminal_;
  std::function<double()> clock_;
  const double showAfter_;
  const LogSource* log_ = nullptr;
  std::string name_;  // printable, cut to fit a line
  double started_ = 0;
  std::atomic<int64_t> read_{0};  // bytes read since begin()
  // Held by the thread that writes the line; the fields below are its own.
  std::atomic<bool> writing_{false};
  int64_t size_ = -1;
  double shownAt_ = 0;
  size_t shownWidth_ = 0;  // characters of the line on the screen, 0: none
};

}  // namespace ornix

#endif  // ORNIX_RUN_PROGRESS_H_

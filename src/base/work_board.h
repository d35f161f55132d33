// WorkBoard: a job in parts that the threads of a run take as they come
// by. The thread that posts a job takes its parts too and returns once every
// part is done; threads busy with work of their own call help() where they
// may stop a while (a counting thread with no chunk to count) and take
// the parts not yet taken, so that a job's parts run on threads that are
// already running, not on threads that wait for a processor beside them.
// Threads of the board's own (helpers) do nothing else. No part ever waits
// for a helper: where none comes by, the poster does every part itself.
//
// A job may also be posted in lanes (LaneJob): the poster goes on at once,
// and part p of the job starts only once part p of the job before it is
// done, so that a job's parts follow the parts of the job before them one
// by one rather than after all of them.
#ifndef ORNIX_BASE_WORK_BOARD_H_
#define ORNIX_BASE_WORK_BOARD_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ornix {

// A job in lanes: work(part) for every part from 0 to parts - 1, part p only
// once part p of `before` (if any; a job of as many parts) is done. Whoever
// comes by may take a part that may start; finish() does those left and
// waits for the others.
class LaneJob {
 public:
  LaneJob(int parts, std::function<void(int part)> work, std::shared_ptr<LaneJob> before);
  LaneJob(const LaneJob&) = delete;
  LaneJob& operator=(const LaneJob&) = delete;

  int parts() const { return parts_; }
  // Takes and does one part that may start; returns whether there was one.
  bool doOnePart();
  // Does the parts that may start as they come to, until every part is
  // done; then throws the failure (exception) of the lowest part that
  // failed, if any. The job before must be finishing or finished: its
  // parts left are done here too.
  void finish();
  bool done() const { return done_.load(std::memory_order_acquire) == parts_; }

 private:
  enum : uint8_t { kFree, kTaken, kDone };
  bool mayStart(int part) const;

  const int parts_;
  std::function<void(int)> work_;  // let go of once every part is done
  const std::shared_ptr<LaneJob> before_;
  std::unique_ptr<std::atomic<uint8_t>[]> state_;  // by part
  std::atomic<int> done_{0};
  std::vector<std::exception_ptr> failures_;  // by part
  std::mutex mutex_;
  std::condition_variable finished_;
};

class WorkBoard {
 public:
  // With `helpers` threads of its own (as many as the system gives).
  explicit WorkBoard(int helpers = 0);
  ~WorkBoard();
  WorkBoard(const WorkBoard&) = delete;
  WorkBoard& operator=(const WorkBoard&) = delete;

  // first(part) for every part from 0 to parts - 1, then, once all of them
  // are done, second(part) for every part; the parts of a step need not wait
  // for one another. Returns once all are done; a failure (exception) is
  // thrown here then, the lowest part's of the first step that failed. One
  // job at a time: call from one thread.
  template <typename First, typename Second>
  void runInTwoSteps(int parts, const First& first, const Second& second) {
    const auto step = [&](int which, int part) { which == 0 ? first(part) : second(part); };
    run(
        parts,
        [](const void* context, int which, int part) {
          (*static_cast<const decltype(step)*>(context))(which, part);
        },
        &step);
  }
  // The same in one step: work(part) for every part.
  template <typename Work>
  void runInParts(int parts, const Work& work) {
    runInTwoSteps(
        parts, [](int) {}, work);
  }

  // Posts `job` in lanes and returns at once; the job before it, if any,
  // was posted here as well. The board lets go of a job once it is done or
  // the board is gone: what is left is done by the job's finish().
  void post(std::shared_ptr<LaneJob> job);
  // Takes parts of the job posted and of the jobs in lanes until none is
  // left that may start, and returns whether it took any; at once (two
  // loads) when there is no job.
  bool help() {
    bool helped = false;
    if (open_.load(std::memory_order_relaxed)) helped = helpWithPosted();
    if (lanesOpen_.load(std::memory_order_relaxed)) helped = helpInLanes() || helped;
    return helped;
  }
  // How long a thread that found nothing to take in help(), while parts
  // in lanes wait for the job before them, had better wait before it looks
  // again: no one tells it when they may start.
  static constexpr std::chrono::microseconds kLanePoll{250};
  // Whether a job has parts that no thread has taken (those of a job in
  // lanes may have to wait for the job before).
  bool wanted() const {
    return open_.load(std::memory_order_relaxed) || lanesOpen_.load(std::memory_order_relaxed);
  }
  // `wake` is called, on the posting thread, each time a job of more than
  // one part is posted: to wake threads that wait elsewhere and would help.
  // Set before any job.
  void setWake(std::function<void()> wake) { wake_ = std::move(wake); }

 private:
  using PartStep = void (*)(const void* context, int step, int part);
  struct Job {
    int parts = 0;
    PartStep step = nullptr;
    const void* context = nullptr;
    // Parts are taken in order: 0 to parts - 1 the first step's, then the
    // second's.
    std::atomic<int> next{0};
    std::atomic<int> firstDone{0};
    std::atomic<int> done{0};
    std::vector<std::exception_ptr> failures;  // by step and part
  };

  void run(int parts, PartStep step, const void* context);
  bool helpWithPosted();
  bool helpInLanes();
  // Takes and does parts of `job` until none is left; returns whether it
  // did any.
  bool work(Job& job);
  void helperLoop();

  std::mutex mutex_;
  std::condition_variable changed_;
  Job* job_ = nullptr;  // under mutex_
  int helping_ = 0;     // threads with job_ in hand, under mutex_
  bool stopping_ = false;
  std::atomic<bool> open_{false};  // job_ has parts not taken
  std::vector<std::shared_ptr<LaneJob>> lanes_;  // not done yet, under mutex_
  std::atomic<bool> lanesOpen_{false};           // lanes_ is not empty
  std::function<void()> wake_;
  std::vector<std::thread> helpers_;
};

}  // namespace ornix

#endif  // ORNIX_BASE_WORK_BOARD_H_

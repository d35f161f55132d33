// WorkBoard: a job in parts that the threads of a run take as they come
// by. The thread that posts a job takes its parts too and returns once every
// part is done; threads busy with work of their own call help() where they
// may stop a while (a counting thread between two reads of its log) and take
// the parts not yet taken, so that a job's parts run on threads that are
// already running, not on threads that wait for a processor beside them.
// Threads of the board's own (helpers) do nothing else. No part ever waits
// for a helper: where none comes by, the poster does every part itself.
#ifndef ORNIX_BASE_WORK_BOARD_H_
#define ORNIX_BASE_WORK_BOARD_H_

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ornix {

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

  // Takes parts of the job posted until none is left to take, and returns;
  // at once (one load) when there is none.
  void help() {
    if (open_.load(std::memory_order_relaxed)) helpWithPosted();
  }
  // Whether a job has parts that no thread has taken.
  bool wanted() const { return open_.load(std::memory_order_relaxed); }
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
  void helpWithPosted();
  // Takes and does parts of `job` until none is left.
  void work(Job& job);
  void helperLoop();

  std::mutex mutex_;
  std::condition_variable changed_;
  Job* job_ = nullptr;  // under mutex_
  int helping_ = 0;     // threads with job_ in hand, under mutex_
  bool stopping_ = false;
  std::atomic<bool> open_{false};  // job_ has parts not taken
  std::function<void()> wake_;
  std::vector<std::thread> helpers_;
};

}  // namespace ornix

#endif  // ORNIX_BASE_WORK_BOARD_H_

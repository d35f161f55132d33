#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "platform/interrupts.h"

namespace ornix {

struct InterruptWatch::State {
  sigset_t signals;  // those taken over, blocked in every thread of the run
  sigset_t before;   // the calling thread's mask before, given back at the end
  int wake = 0;      // one of them, which the destructor sends the watcher
  // Set once a signal has come: from then on no file is made. `making`
  // counts the makers between their look at it and their hold of what they
  // made, which the watcher waits out before it removes what is held.
  std::atomic<bool> ending{false};
  std::atomic<int> making{0};
  std::mutex namesLock;
  std::unordered_set<std::string> held;
  std::atomic<bool> stopping{false};
  int late = 0;  // a signal that came while the watch was being ended
  std::thread watcher;

  // The watcher's work: waits for one of the signals, then removes what is
  // held and ends the process as that signal does.
  void watch() {
    int signal = 0;
    for (;;) {
      siginfo_t info{};
      signal = sigwaitinfo(&signals, &info);
      if (signal < 0) continue;  // EINTR
      if (!stopping.load()) break;
      // The destructor's own wake, or a signal from outside just then,
      // which the destructor raises once the signals are the process's own
      // again.
      if (info.si_pid != getpid()) late = signal;
      return;
    }
    ending.store(true);
    while (making.load() != 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    {
      const std::lock_guard<std::mutex> names(namesLock);
      for (const std::string& name : held) unlink(name.c_str());
    }
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);  // delivered to this thread at once: the process ends
    _exit(128 + signal);
  }
};

InterruptWatch::InterruptWatch() : state_(std::make_unique<State>()) {
  State& state = *state_;
  sigemptyset(&state.signals);
  pthread_sigmask(SIG_BLOCK, nullptr, &state.before);
  // Not those the process ignores (nohup) or holds off already: they stay so.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN &&
        sigismember(&state.before, signal) == 0) {
      sigaddset(&state.signals, signal);
      state.wake = signal;
    }
  }
  if (state.wake == 0) return;
  pthread_sigmask(SIG_BLOCK, &state.signals, nullptr);
  try {
    state.watcher = std::thread([&state] { state.watch(); });
  } catch (const std::exception&) {  // no thread to be had
    pthread_sigmask(SIG_SETMASK, &state.before, nullptr);
  }
}

InterruptWatch::~InterruptWatch() {
  State& state = *state_;
  if (!state.watcher.joinable()) return;
  state.stopping.store(true);
  pthread_kill(state.watcher.native_handle(), state.wake);
  state.watcher.join();
  pthread_sigmask(SIG_SETMASK, &state.before, nullptr);
  if (state.late != 0) raise(state.late);
}

bool InterruptWatch::makeHeld(const std::function<bool(std::string& name)>& make) {
  State& state = *state_;
  state.making.fetch_add(1);
  if (state.ending.load()) {
    // The process is ending: nothing more is made, and the caller waits
    // for the end with the rest of the run.
    state.making.fetch_sub(1);
    for (;;) pause();
  }
  std::string name;
  const bool made = make(name);
  const int error = errno;
  if (made) {
    const std::lock_guard<std::mutex> names(state.namesLock);
    state.held.insert(name);
  }
  state.making.fetch_sub(1);
  errno = error;
  return made;
}

void InterruptWatch::letGo(const std::string& name) {
  State& state = *state_;
  const std::lock_guard<std::mutex> names(state.namesLock);
  state.held.erase(name);
}

}  // namespace ornix

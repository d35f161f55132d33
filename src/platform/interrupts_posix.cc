#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "platform/interrupts.h"

namespace ornix {

struct InterruptWatch::State {
  sigset_t signals;  // those taken over, blocked in every thread of the run
  // Shared by the makers of files while they make and hold one; the
  // watcher's alone once a signal has come, so that no file is made after
  // it has removed those held.
  std::shared_mutex making;
  std::mutex namesLock;
  std::unordered_set<std::string> held;
  int wake = 0;  // one of them, which the destructor sends the watcher
  std::atomic<bool> stopping{false};
  std::thread watcher;

  // The watcher's work: waits for one of the signals, then removes what is
  // held and ends the process as that signal does.
  void watch() {
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    if (stopping.load()) return;
    making.lock();  // never unlocked: the process ends below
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
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) {
      sigaddset(&state.signals, signal);
      state.wake = signal;
    }
  }
  if (state.wake == 0) return;
  pthread_sigmask(SIG_BLOCK, &state.signals, nullptr);
  try {
    state.watcher = std::thread([&state] { state.watch(); });
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_UNBLOCK, &state.signals, nullptr);
  }
}

InterruptWatch::~InterruptWatch() {
  State& state = *state_;
  if (!state.watcher.joinable()) return;
  state.stopping.store(true);
  // Any of the signals wakes the watcher, which now just ends.
  pthread_kill(state.watcher.native_handle(), state.wake);
  state.watcher.join();
  pthread_sigmask(SIG_UNBLOCK, &state.signals, nullptr);
}

bool InterruptWatch::makeHeld(const std::function<bool(std::string& name)>& make) {
  State& state = *state_;
  const std::shared_lock<std::shared_mutex> making(state.making);
  std::string name;
  const bool made = make(name);
  const int error = errno;
  if (!made) {
    errno = error;
    return false;
  }
  {
    const std::lock_guard<std::mutex> names(state.namesLock);
    state.held.insert(name);
  }
  errno = error;
  return true;
}

void InterruptWatch::letGo(const std::string& name) {
  State& state = *state_;
  const std::lock_guard<std::mutex> names(state.namesLock);
  state.held.erase(name);
}

}  // namespace ornix

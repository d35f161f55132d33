// InterruptWatch: what becomes of the files a run has on their way (the
// temporary files of its pages) when the process is told to end: by a
// terminal's Ctrl+C (SIGINT), a hang-up (SIGHUP) or SIGTERM, which a web
// server sends a CGI program that takes too long and a scheduler a job it
// stops. Owns those signals for the life of the object and the names of the
// files it holds.
//
// Made first thing in main, before any other thread starts, it takes the
// signals the process neither ignores nor holds off (under nohup a hang-up
// stays ignored) onto a thread of its own. When one comes, every file held
// is removed, no new one is made, and the process ends as the signal ends
// it. Without the
// watch, such an end left NAME.tmp-PID-N files beside the pages, where a web
// server serves them. On Windows nothing is held: a console's Ctrl+C ends
// the process as before, and a web server ends a CGI program outright
// there, as nothing can catch.
#ifndef ORNIX_PLATFORM_INTERRUPTS_H_
#define ORNIX_PLATFORM_INTERRUPTS_H_

#include <functional>
#include <memory>
#include <string>

namespace ornix {

class InterruptWatch {
 public:
  // Where no thread can be started for it, the signals end the process as
  // before.
  InterruptWatch();
  // Gives the signals back (the mask as it was) once its thread has ended;
  // one that came meanwhile then ends the process as it would have.
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // Runs `make`, which makes a file and, where it did, returns true with
  // its name in its argument; that file is then held until let go of. An
  // interrupt comes either before `make` runs (which then never does: the
  // call waits for the end of the process) or after the file is held, and
  // waits for the makes under way. errno is as `make` left it.
  bool makeHeld(const std::function<bool(std::string& name)>& make);
  // Lets go of the file `name` (removed or renamed by its maker).
  void letGo(const std::string& name);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ornix

#endif  // ORNIX_PLATFORM_INTERRUPTS_H_

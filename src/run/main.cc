// The program's entry point: takes the words and the world (clock, program
// directory, standard streams) and hands them to the run driver.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/interrupts.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "run/run.h"

int main(int argc, char** argv) {
  ornix::prepareProcess();
  try {
    // Before any other thread: they take its blocking of the signals.
    ornix::InterruptWatch interrupts;
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::unique_ptr<ornix::Clock> clock = ornix::systemClock();
    const ornix::Environment env{*clock, ornix::programDirectory(argc > 0 ? argv[0] : nullptr),
                                 stdout, stderr, &interrupts};
    return ornix::runMain(words, env);
  } catch (const std::bad_alloc&) {
    // Memory ran out (a limit on the process's memory, as a web server or
    // a container may set): said as a failure, not an abort with a core,
    // and the files on their way removed as the run's objects went.
    std::fflush(stdout);
    std::fputs("Error: out of memory\n", stderr);
    return 1;
  }
}

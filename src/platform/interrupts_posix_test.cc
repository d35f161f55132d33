#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/interrupts.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool makeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  return file != nullptr && std::fclose(file) == 0;
}

// A process that holds `held`, makes `kept` and lets go of it (as a
// page renamed into place), with SIGHUP ignored from its start, then waits
// to be told to end. Returns its number once it is ready.
pid_t startHolder(const std::string& held, const std::string& kept) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child != 0) {
    close(ready[1]);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1) return -1;
    close(ready[0]);
    return child;
  }
  std::signal(SIGHUP, SIG_IGN);
  InterruptWatch watch;
  const bool made = watch.makeHeld([&](std::string& name) {
    name = held;
    return makeFile(held);
  });
  const bool madeKept = watch.makeHeld([&](std::string& name) {
    name = kept;
    return makeFile(kept);
  });
  watch.letGo(kept);
  if (!made || !madeKept || write(ready[1], "r", 1) != 1) _exit(3);
  for (;;) pause();
}

// Told to end, the process removes the file it holds, keeps the one it let
// go of, and ends as the signal ends it; an ignored hang-up stays ignored.
TEST(InterruptWatchTest, AnEndedRunLeavesNoFileItHolds) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    test_support::TempFolder dir;
    const std::string held = dir.file("page.htm.tmp-1-0");
    const std::string kept = dir.file("page.htm");
    const pid_t child = startHolder(held, kept);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(exists(held));
    kill(child, SIGHUP);
    kill(child, signal);  // ends the child whatever the watch does
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(signal, WTERMSIG(status));
    EXPECT_FALSE(exists(held));
    EXPECT_TRUE(exists(kept));
  }
}

// A watch that ends with its run (its thread with it) leaves what it held
// as it is and gives the signals back as they were: one held off before it
// (here a hang-up) is still held off, and left to the process.
TEST(InterruptWatchTest, AWatchEndsWithItsRun) {
  sigset_t hangUp;
  sigemptyset(&hangUp);
  sigaddset(&hangUp, SIGHUP);
  ASSERT_EQ(0, pthread_sigmask(SIG_BLOCK, &hangUp, nullptr));
  test_support::TempFolder dir;
  const std::string path = dir.file("page.htm");
  {
    InterruptWatch watch;
    EXPECT_TRUE(watch.makeHeld([&](std::string& name) {
      name = path;
      return makeFile(path);
    }));
    EXPECT_FALSE(watch.makeHeld([](std::string&) { return false; }));
  }
  EXPECT_TRUE(exists(path));
  sigset_t blocked;
  ASSERT_EQ(0, pthread_sigmask(SIG_BLOCK, nullptr, &blocked));
  EXPECT_FALSE(sigismember(&blocked, SIGINT));
  EXPECT_FALSE(sigismember(&blocked, SIGTERM));
  EXPECT_TRUE(sigismember(&blocked, SIGHUP));
  ASSERT_EQ(0, pthread_sigmask(SIG_UNBLOCK, &hangUp, nullptr));
}

}  // namespace
}  // namespace ornix

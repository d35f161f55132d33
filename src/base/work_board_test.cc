#include "base/work_board.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ornix {
namespace {

// Every part of both steps once, each second-step part after every part of
// the first, whoever takes them: the poster alone, the board's own helpers,
// or threads of the caller's that come by.
TEST(WorkBoardTest, EveryPartOnceAndTheSecondStepAfterTheFirst) {
  struct Case {
    const char* name;
    int ownHelpers;
    int outsideHelpers;
  };
  const Case cases[] = {
      {"the poster alone", 0, 0},
      {"helpers of the board's own", 3, 0},
      {"threads that come by", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkBoard board(c.ownHelpers);
    std::atomic<bool> over{false};
    std::vector<std::thread> outside;
    for (int i = 0; i < c.outsideHelpers; ++i) {
      outside.emplace_back([&] {
        while (!over.load()) {
          board.help();
          std::this_thread::yield();
        }
      });
    }
    for (const int parts : {1, 2, 7, 40}) {
      std::vector<std::atomic<int>> firstRuns(parts);
      std::vector<std::atomic<int>> secondRuns(parts);
      std::atomic<int> firstDone{0};
      std::atomic<int> secondTooEarly{0};
      board.runInTwoSteps(
          parts,
          [&](int part) {
            ++firstRuns[part];
            ++firstDone;
          },
          [&](int part) {
            if (firstDone.load() != parts) ++secondTooEarly;
            ++secondRuns[part];
          });
      for (int part = 0; part < parts; ++part) {
        EXPECT_EQ(1, firstRuns[part].load()) << parts << " parts, part " << part;
        EXPECT_EQ(1, secondRuns[part].load()) << parts << " parts, part " << part;
      }
      EXPECT_EQ(0, secondTooEarly.load()) << parts << " parts";
      EXPECT_FALSE(board.wanted());
    }
    over = true;
    for (std::thread& thread : outside) thread.join();
  }
}

TEST(WorkBoardTest, APartsFailureIsThrownOnceAllAreDone) {
  WorkBoard board(2);
  std::atomic<int> done{0};
  try {
    board.runInParts(6, [&](int part) {
      ++done;
      if (part == 4) throw std::runtime_error("part 4");
      if (part == 2) throw std::logic_error("part 2");
    });
    ADD_FAILURE() << "no failure thrown";
  } catch (const std::logic_error& failure) {
    EXPECT_STREQ("part 2", failure.what());  // the lowest part's
  }
  EXPECT_EQ(6, done.load());
  // The board takes the next job as before.
  std::atomic<int> again{0};
  board.runInParts(3, [&](int) { ++again; });
  EXPECT_EQ(3, again.load());
}

// The poster never waits for a helper to come by: with no thread helping,
// it does every part itself, on its own thread.
TEST(WorkBoardTest, ThePosterDoesEveryPartWhereNoneHelps) {
  WorkBoard board;
  std::vector<std::thread::id> threads(5);
  board.runInParts(5, [&](int part) { threads[part] = std::this_thread::get_id(); });
  for (const std::thread::id& id : threads) EXPECT_EQ(std::this_thread::get_id(), id);
  board.help();  // no job posted: returns at once
}

TEST(WorkBoardTest, APostWakesWhoeverWaitsElsewhere) {
  WorkBoard board;
  int wakes = 0;
  board.setWake([&] { ++wakes; });
  board.runInParts(2, [](int) {});
  board.runInTwoSteps(
      3, [](int) {}, [](int) {});
  board.runInParts(1, [](int) {});  // the poster's alone: no one to wake
  EXPECT_EQ(2, wakes);
}

}  // namespace
}  // namespace ornix

#include "base/work_board.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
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
  auto inLanes = std::make_shared<LaneJob>(
      2, [](int) {}, nullptr);
  board.post(inLanes);
  inLanes->finish();
  EXPECT_EQ(3, wakes);
}

// Jobs in lanes: every part once, part p of a job after part p of the job
// before, whoever takes them (threads that come by, or finish() alone).
TEST(LaneJobTest, EachPartFollowsTheSamePartOfTheJobBefore) {
  constexpr int kJobs = 30;
  constexpr int kParts = 4;
  for (const int outsideHelpers : {0, 3}) {
    SCOPED_TRACE(outsideHelpers);
    WorkBoard board;
    std::atomic<bool> over{false};
    std::vector<std::thread> outside;
    for (int i = 0; i < outsideHelpers; ++i) {
      outside.emplace_back([&] {
        while (!over.load()) {
          if (!board.help()) std::this_thread::yield();
        }
      });
    }
    // By lane: the last job whose part ran there, and the parts out of turn.
    std::vector<std::atomic<int>> lastJob(kParts);
    std::vector<std::atomic<int>> runs(kJobs * kParts);
    std::atomic<int> outOfTurn{0};
    std::vector<std::shared_ptr<LaneJob>> jobs;
    for (int job = 0; job < kJobs; ++job) {
      jobs.push_back(std::make_shared<LaneJob>(
          kParts,
          [&, job](int part) {
            if (lastJob[part].load() != job) ++outOfTurn;
            // Some parts take longer, so that a thread may come to the
            // same part of the next job while this one goes on.
            if ((job + part) % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
            ++runs[job * kParts + part];
            lastJob[part].store(job + 1);
          },
          jobs.empty() ? nullptr : jobs.back()));
      board.post(jobs.back());
    }
    for (const std::shared_ptr<LaneJob>& job : jobs) job->finish();
    over = true;
    for (std::thread& thread : outside) thread.join();
    for (int i = 0; i < kJobs * kParts; ++i) EXPECT_EQ(1, runs[i].load()) << i;
    EXPECT_EQ(0, outOfTurn.load());
    EXPECT_FALSE(board.help());
  }
}

// A part need not wait for the other parts of the job before: here the
// first job's part 0 ends only once the second job's part 1 has run.
TEST(LaneJobTest, APartStartsBeforeTheJobBeforeIsDone) {
  WorkBoard board;
  std::atomic<bool> firstsPartZero{false};
  std::atomic<bool> secondsPartOne{false};
  std::atomic<bool> waitedInVain{false};
  auto first = std::make_shared<LaneJob>(
      2,
      [&](int part) {
        if (part != 0) return;
        firstsPartZero = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!secondsPartOne.load()) {
          if (std::chrono::steady_clock::now() > giveUp) {
            waitedInVain = true;
            return;
          }
          std::this_thread::yield();
        }
      },
      nullptr);
  auto second = std::make_shared<LaneJob>(
      2,
      [&](int part) {
        if (part == 1) secondsPartOne = true;
      },
      first);
  board.post(first);
  board.post(second);
  // The helper takes the first job's part 0 (parts are taken in order);
  // this thread then its part 1, and the second job's part 1.
  std::thread helper([&] { first->finish(); });
  while (!firstsPartZero.load()) std::this_thread::yield();
  second->finish();
  helper.join();
  EXPECT_TRUE(first->done());
  EXPECT_FALSE(waitedInVain.load());
}

TEST(LaneJobTest, FinishThrowsTheLowestPartsFailureOnceAllAreDone) {
  std::atomic<int> done{0};
  LaneJob job(
      5,
      [&](int part) {
        ++done;
        if (part == 3) throw std::runtime_error("part 3");
        if (part == 1) throw std::logic_error("part 1");
      },
      nullptr);
  try {
    job.finish();
    ADD_FAILURE() << "no failure thrown";
  } catch (const std::logic_error& failure) {
    EXPECT_STREQ("part 1", failure.what());
  }
  EXPECT_EQ(5, done.load());
  EXPECT_TRUE(job.done());
}

}  // namespace
}  // namespace ornix

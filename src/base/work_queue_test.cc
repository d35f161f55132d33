/*
 * Drives WorkQueue through post() and wait(), checking the order of the pieces, the thread they
 * run on and how a failure ends one batch.
 */
#include "base/work_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace ornix {
namespace {

TEST(WorkQueueTest, RunsThePiecesInOrderOffTheCallingThread) {
  WorkQueue queue;
  std::vector<int> done;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 100; ++i) {
    queue.post([&done, &threads, i] {
      done.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  }
  // The vectors have no lock of their own, so they are read only after wait() has seen the queue
  // idle.
  queue.wait();
  ASSERT_EQ(100u, done.size());
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(i, done[i]);
    EXPECT_NE(std::this_thread::get_id(), threads[i]);
  }
  queue.wait();  // nothing pending: returns at once
}

TEST(WorkQueueTest, AFailureIsThrownByWaitAndDropsThePiecesAfterIt) {
  WorkQueue queue;
  std::vector<int> done;
  queue.post([&done] { done.push_back(1); });
  queue.post([] { throw std::runtime_error("out of room"); });
  // Dropped either way: doNext() clears it if already pending, and post() refuses it once failure_
  // is set.
  queue.post([&done] { done.push_back(3); });
  EXPECT_THROW(queue.wait(), std::runtime_error);
  EXPECT_EQ(std::vector<int>{1}, done);
  // Thrown once; the queue takes work again.
  queue.wait();
  queue.post([&done] { done.push_back(4); });
  queue.wait();
  EXPECT_EQ((std::vector<int>{1, 4}), done);
}

}  // namespace
}  // namespace ornix

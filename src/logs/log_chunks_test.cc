#include "logs/log_chunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ornix {
namespace {

TEST(LogChunksTest, ThreadsForASpan) {
  struct Case {
    int32_t setting;
    int64_t span;
    int cores;
    int threads;
  };
  constexpr int64_t kMiB = int64_t{1} << 20;
  constexpr Case kCases[] = {
      {0, 0, 8, 1},
      {0, 64 * kMiB - 1, 8, 1},  // small logs stay on one thread
      {0, 64 * kMiB, 8, 1},
      {0, 128 * kMiB, 8, 2},
      {0, 1024 * kMiB, 8, 8},
      {0, 1024 * kMiB, 1, 1},
      {0, int64_t{1} << 40, 16, 16},
      {1, 1024 * kMiB, 8, 1},  // one: a single thread
      {3, 10, 8, 3},           // fixed: whatever the size and the cores
      {40, 1024 * kMiB, 2, 40},
      {100000, 1, 2, kMaxThreads},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.setting) + " " + std::to_string(c.span));
    EXPECT_EQ(c.threads, scanThreads(c.setting, c.span, c.cores));
  }
}

// One chunk a thread, or more in a large span, each then of about the size
// asked for.
TEST(LogChunksTest, ChunksForASpan) {
  struct Case {
    int threads;
    int64_t span;
    int64_t bytesPerChunk;
    int chunks;
  };
  constexpr int64_t kSize = kBytesPerChunk;
  constexpr Case kCases[] = {
      {2, 10, 0, 2},  // a small span: the threads asked for
      {8, 8 * kSize, 0, 8},
      {8, 8 * kSize + 1, 0, 9},
      {2, 64 * kSize, 0, 64},
      {2, 1000, 100, 10},
      {2, 1001, 100, 11},
      {16, 1000, 100, 16},
      {4, int64_t{1} << 60, 0, kMaxChunks},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.threads) + " " + std::to_string(c.span));
    EXPECT_EQ(c.chunks, scanChunks(c.threads, c.span, c.bytesPerChunk));
  }
}

// Chunks of records alone are about four a thread; with sites they are of
// one size, for the partial stores' memory.
TEST(LogChunksTest, ChunkSizeForASpan) {
  struct Case {
    int threads;
    int64_t span;
    bool sitesFiled;
    int64_t bytes;
  };
  constexpr int64_t kMiB = int64_t{1} << 20;
  constexpr Case kCases[] = {
      {2, 1024 * kMiB, true, kBytesPerSiteChunk},
      {13, 100 * kMiB, true, kBytesPerSiteChunk},
      {2, 1024 * kMiB, false, kMaxBytesPerRecordChunk},  // 128 MiB held at the most
      {8, 1024 * kMiB, false, 32 * kMiB},
      {13, 1040 * kMiB, false, 20 * kMiB},
      {2, 100 * kMiB, false, kBytesPerChunk},  // 12.5 MiB held at the least
      {0, 1024 * kMiB, false, kMaxBytesPerRecordChunk},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.threads) + " " + std::to_string(c.span));
    EXPECT_EQ(c.bytes, chunkBytes(c.threads, c.span, c.sitesFiled));
  }
}

// Each chunk starts at a physical line start (after an LF), in order, the
// first at the span's start; cuts inside one long line give one chunk.
TEST(LogChunksTest, ChunksStartAtLineStarts) {
  struct Case {
    const char* name;
    std::string bytes;
    int64_t start;
    int count;
    std::vector<int64_t> starts;
    int firstEighths = 8;
  };
  const std::string line = "0123456789\n";  // 11 bytes
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += line;
  const std::string longLine = std::string(5000, 'x') + "\n";
  const Case kCases[] = {
      {"even lines", lines, 0, 5, {0, 22, 44, 66, 88}},
      {"cuts on line starts", lines, 0, 10, {0, 11, 22, 33, 44, 55, 66, 77, 88, 99}},
      {"more chunks than lines", lines, 0, 40, {0, 11, 22, 33, 44, 55, 66, 77, 88, 99}},
      {"from a start", lines, 33, 3, {33, 66, 88}},
      {"CR-LF", "aaaa\r\nbbbb\r\ncccc\r\ndddd\r\n", 0, 4, {0, 6, 12, 18}},
      {"one long line", longLine + line, 0, 4, {0, 5001}},
      {"a long line among short ones", line + longLine + lines, 0, 4, {0, 5012}},
      {"no line break at all", std::string(100, 'x'), 0, 8, {0}},
      {"empty", "", 0, 8, {0}},
      // Cuts at 110 * 2 / 18 and 110 * 10 / 18: bytes 12 and 61.
      {"a first chunk of a quarter", lines, 0, 3, {0, 22, 66}, 2},
      {"a first chunk of an eighth", lines, 0, 5, {0, 11, 33, 66, 88}, 1},  // 3, 30, 56, 83
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryLog log("PATH", c.bytes);
    const std::vector<int64_t> starts =
        chunkStarts(log, c.start, static_cast<int64_t>(c.bytes.size()), c.count, c.firstEighths);
    EXPECT_EQ(c.starts, starts);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ('\n', c.bytes[starts[i] - 1]);
  }
}

TEST(LogChunksTest, TheLimitOnlyComesDown) {
  MergeLimit limit(8);
  EXPECT_EQ(8, limit.first());
  limit.limitTo(5);
  limit.limitTo(6);
  EXPECT_EQ(5, limit.first());
  limit.limitTo(1);
  EXPECT_EQ(1, limit.first());
}

}  // namespace
}  // namespace ornix

#include "logs/log_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "logs/line_reader.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

// The two sources give the same answers for the same bytes.
TEST(LogSourceTest, FileAndMemoryReadTheSameBytes) {
  const std::string bytes = "first\r\nsecond\r\nthird\n";
  test_support::TempFolder dir;
  FileLog file(dir.write("log", bytes));
  MemoryLog memory("log", bytes);
  for (LogSource* source : {static_cast<LogSource*>(&file), static_cast<LogSource*>(&memory)}) {
    SCOPED_TRACE(source == &file ? "file" : "memory");
    ASSERT_TRUE(source->open());
    EXPECT_EQ(21, source->size());
    struct Case {
      int64_t offset;
      size_t count;
      std::string bytes;
    };
    const Case kCases[] = {
        {4, 3, "t\r\n"}, {20, 8, "\n"},  {21, 8, ""}, {1000, 8, ""},
        {-1, 8, ""},     {0, 0, ""},     {15, 6, "third\n"},
        {0, 7, "first\r\n"},  // backwards after a read further on
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.offset);
      char out[16] = {};
      const size_t got = source->readAt(c.offset, out, c.count);
      EXPECT_EQ(c.bytes, std::string(out, got));
    }
  }
}

// The threads of a scan read one file at once, each at its own offsets:
// every read gets the bytes at its offset, whatever the others read.
TEST(LogSourceTest, AFileIsReadFromSeveralThreadsAtOnce) {
  std::string bytes;
  for (int i = 0; bytes.size() < (1 << 20); ++i) bytes += std::to_string(i * 7919) + "\n";
  test_support::TempFolder dir;
  FileLog file(dir.write("log", bytes));
  ASSERT_TRUE(file.open());
  constexpr int kThreads = 8;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      char block[4093];  // a size that lands each read somewhere new
      for (int64_t at = t * 1000; at < static_cast<int64_t>(bytes.size()); at += 9973 * kThreads) {
        const size_t got = file.readAt(at, block, sizeof block);
        if (std::string(block, got) != bytes.substr(at, sizeof block)) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::vector<int>(kThreads, 0), wrong);
}

TEST(LogSourceTest, MissingFilesAndFilesThatCannotBeRead) {
  test_support::TempFolder dir;
  FileLog missing(dir.file("missing"));
  EXPECT_EQ(dir.file("missing"), missing.name());
  EXPECT_EQ(-1, missing.size());
  EXPECT_FALSE(missing.open());
  char out[4];
  EXPECT_EQ(0u, missing.readAt(0, out, sizeof out));
  LineReader reader(missing);
  std::span<char> line;
  EXPECT_FALSE(reader.next(line));

  FileLog empty(dir.write("empty", ""));
  ASSERT_TRUE(empty.open());
  EXPECT_EQ(0, empty.size());
  EXPECT_EQ(0u, empty.readAt(0, out, sizeof out));

  // A folder opens for reading here but yields no bytes.
  std::filesystem::create_directory(dir.file("folder"));
  FileLog folder(dir.file("folder"));
  if (folder.open()) {
    EXPECT_EQ(0u, folder.readAt(0, out, sizeof out));
  }
}

}  // namespace
}  // namespace ornix

#include "report/old_pages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace ornix {
namespace {

using test_support::TempFolder;

bool isOpen(FileHold hold) { return fcntl(hold, F_GETFD) != -1 || errno != EBADF; }

TEST(OldPagesTest, EveryHoldIsLetGoOfByTheEndEvenPastTheMostHeld) {
  TempFolder dir;
  std::vector<FileHold> holds;
  {
    constexpr size_t kMostHeld = 8;
    OldPages oldPages(3, kMostHeld);
    // More than may be held: the rest are let go of by the caller.
    for (size_t i = 0; i < kMostHeld + 40; ++i) {
      const std::string name = "page" + std::to_string(i) + ".htm";
      dir.write(name, "<html>old</html>\n");
      const FileHold hold = holdFile(dir.file(name));
      ASSERT_NE(kNoHold, hold);
      ASSERT_EQ(0, unlink(dir.file(name).c_str()));
      holds.push_back(hold);
      oldPages.release(hold);
    }
    oldPages.release(kNoHold);  // nothing to let go of
  }
  for (const FileHold hold : holds) EXPECT_FALSE(isOpen(hold)) << hold;
  EXPECT_EQ("", dir.listing());
}

// An old page larger than the disk the held pages may take is let go of at
// once, by the caller: the run's new pages may need its room.
TEST(OldPagesTest, AnOldPageBeyondTheHeldBytesIsLetGoOfAtOnce) {
  TempFolder dir;
  dir.write("big.htm", "");
  const int fd = open(dir.file("big.htm").c_str(), O_WRONLY);
  ASSERT_LE(0, fd);
  const int64_t size = OldPages::kMostHeldBytes + (1 << 20);
  if (posix_fallocate(fd, 0, size) != 0) GTEST_SKIP() << "the file system reserves no room";
  close(fd);
  const FileHold hold = holdFile(dir.file("big.htm"));
  ASSERT_NE(kNoHold, hold);
  EXPECT_LE(size, heldFileBytes(hold));
  ASSERT_EQ(0, unlink(dir.file("big.htm").c_str()));
  OldPages oldPages(1, 100);
  oldPages.release(hold);
  EXPECT_FALSE(isOpen(hold));
}

TEST(OldPagesTest, TheHoldsLeaveRoomForTheFilesOfTheRun) {
  struct Case {
    size_t openFiles;
    size_t writers;
    size_t mostHeld;
  };
  const Case kCases[] = {
      {0, 1, 0},          {24, 8, 0},
      {64, 1, 0},         {69, 1, 1},
      {300, 8, 57},       {300, 236, 0},
      {1024, 8, 238},     {1100, 8, 256},
      {SIZE_MAX, 8, 256}, {SIZE_MAX, SIZE_MAX / 2, 256},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.mostHeld, OldPages::mostHeldFor(c.openFiles, c.writers))
        << c.openFiles << " files, " << c.writers << " writers";
  }
  EXPECT_FALSE(OldPages(2, 0).takesHolds());
  EXPECT_TRUE(OldPages(2, 1).takesHolds());
}

TEST(OldPagesTest, AHoldNeedsNoRightToReadAndDoesNotFollowALink) {
  TempFolder dir;
  dir.write("secret.htm", "not for this run\n");
  chmod(dir.file("secret.htm").c_str(), 0);
  ASSERT_EQ(0, symlink("secret.htm", dir.file("link.htm").c_str()));
  ASSERT_EQ(0, mkfifo(dir.file("fifo.htm").c_str(), 0644));  // must not wait for a writer
  for (const char* name : {"secret.htm", "link.htm", "fifo.htm"}) {
    SCOPED_TRACE(name);
    const FileHold hold = holdFile(dir.file(name));
    ASSERT_NE(kNoHold, hold);
    struct stat held {};
    struct stat there {};
    ASSERT_EQ(0, fstat(hold, &held));
    ASSERT_EQ(0, lstat(dir.file(name).c_str(), &there));
    EXPECT_EQ(there.st_ino, held.st_ino);  // the link itself, not its target
    releaseHold(hold);
  }
  EXPECT_EQ(kNoHold, holdFile(dir.file("missing.htm")));
}

}  // namespace
}  // namespace ornix

#include "report/page_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "base/out_buffer.h"
#include "platform/file_io.h"
#include "report/old_pages.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

using test_support::TempFolder;

const std::string kNewPage = "<html>new</html>\n";

// The permission bits of the file at `path`; -1 where it cannot be looked at.
int permissionsOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

TEST(PageFileTest, APageReplacesTheOldOneAndKeepsItsPermissions) {
  TempFolder dir;
  Diagnostics diagnostics;
  EXPECT_TRUE(writePageFile(dir.file("fresh.htm"), kNewPage, nullptr, diagnostics));
  dir.write("old.htm", "<html>old</html>\n");
  chmod(dir.file("old.htm").c_str(), 0640);
  EXPECT_TRUE(writePageFile(dir.file("old.htm"), kNewPage, nullptr, diagnostics));
  EXPECT_EQ("", diagnostics.text());
  EXPECT_EQ("fresh.htm\nold.htm\n", dir.listing());  // no temporary file left
  EXPECT_EQ(kNewPage, dir.read("fresh.htm"));
  EXPECT_EQ(kNewPage, dir.read("old.htm"));
  EXPECT_EQ(0640, permissionsOf(dir.file("old.htm")));
}

// What a page takes of what stands at its name: the permission bits of an
// old page, never the set-id bits, and nothing of a link's target (the
// link itself is replaced, its target left as it was).
TEST(PageFileTest, APageTakesOnlyTheOldPagesOwnPermissions) {
  TempFolder dir;
  Diagnostics diagnostics;
  ASSERT_TRUE(writePageFile(dir.file("fresh.htm"), kNewPage, nullptr, diagnostics));
  const int fresh = permissionsOf(dir.file("fresh.htm"));
  dir.write("target.bin", "target");
  ASSERT_EQ(0, chmod(dir.file("target.bin").c_str(), 06750));
  struct Case {
    std::string page;
    int oldPermissions;  // -1: the page is a link to target.bin
    int expected;
  };
  const Case kCases[] = {
      {"setid.htm", 06755, 0755},
      {"sticky.htm", 01640, 0640},
      {"link.htm", -1, fresh},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.page);
    if (c.oldPermissions >= 0) {
      dir.write(c.page, "<html>old</html>\n");
      ASSERT_EQ(0, chmod(dir.file(c.page).c_str(), static_cast<mode_t>(c.oldPermissions)));
    } else {
      ASSERT_EQ(0, symlink("target.bin", dir.file(c.page).c_str()));
    }
    EXPECT_TRUE(writePageFile(dir.file(c.page), kNewPage, nullptr, diagnostics));
    EXPECT_EQ(kNewPage, dir.read(c.page));
    EXPECT_EQ(c.expected, permissionsOf(dir.file(c.page)));
  }
  EXPECT_EQ("", diagnostics.text());
  EXPECT_EQ("target", dir.read("target.bin"));
  EXPECT_EQ(06750, permissionsOf(dir.file("target.bin")));
  struct stat link {};
  ASSERT_EQ(0, lstat(dir.file("link.htm").c_str(), &link));
  EXPECT_TRUE(S_ISREG(link.st_mode));
}

TEST(PageFileTest, APageThatCannotBeWrittenLeavesWhatStoodThere) {
  TempFolder dir;
  dir.write("input.log", "a log\n");
  std::filesystem::create_directory(dir.file("folder.htm"));
  InputFiles inputs;
  inputs.add(dir.file("input.log"));
  struct Case {
    std::string page;
    std::string message;
  };
  const Case kCases[] = {
      {"missing/a.htm", "No such file or directory"},
      {"folder.htm", "Is a directory"},
      {"input.log", "it is a file this run reads"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.page);
    Diagnostics diagnostics;
    EXPECT_FALSE(writePageFile(dir.file(c.page), kNewPage, &inputs, diagnostics));
    EXPECT_EQ("Error: cannot create " + dir.file(c.page) + ": " + c.message + "\n",
              diagnostics.text());
    EXPECT_EQ("folder.htm\ninput.log\n", dir.listing());
    EXPECT_EQ("a log\n", dir.read("input.log"));
  }
}

// A leftover temporary file of an earlier process of the same number is
// never written over: the next free name is taken.
TEST(PageFileTest, ALeftoverTemporaryFileIsLeftAlone) {
  TempFolder dir;
  dir.write("page.htm", "<html>old</html>\n");
  const std::string leftover = "page.htm.tmp-" + std::to_string(getpid()) + "-0";
  dir.write(leftover, "leftover");
  Diagnostics diagnostics;
  EXPECT_TRUE(writePageFile(dir.file("page.htm"), kNewPage, nullptr, diagnostics));
  EXPECT_EQ("leftover", dir.read(leftover));
  EXPECT_EQ(kNewPage, dir.read("page.htm"));
  EXPECT_EQ("page.htm\n" + leftover + "\n", dir.listing());
}

// A page made in blocks (a detail page) reaches its file as it is made,
// and the old page stays as it was until the new one is whole.
TEST(PageFileTest, APageWrittenInBlocksReplacesTheOldOneOnlyWhenCommitted) {
  TempFolder dir;
  dir.write("page.htm", "<html>old</html>\n");
  dir.write("dropped.htm", "<html>old</html>\n");
  const std::string row(1000, 'r');
  std::string whole;
  Diagnostics diagnostics;
  {
    PageFile dropped(dir.file("dropped.htm"));
    ASSERT_TRUE(dropped.create(nullptr, diagnostics));
    OutBuffer out;
    out.attach(dropped.file());
    out.write(row);
    out.flush();
    out.detach();
  }  // never committed: as if the run had failed while making the page
  PageFile page(dir.file("page.htm"));
  ASSERT_TRUE(page.create(nullptr, diagnostics));
  OutBuffer out;
  out.attach(page.file());
  for (int i = 0; i < 300; ++i) {
    out.write(row);
    whole += row;
  }
  EXPECT_EQ("<html>old</html>\n", dir.read("page.htm"));
  const std::string temporary = "page.htm.tmp-" + std::to_string(getpid()) + "-0";
  EXPECT_EQ("dropped.htm\npage.htm\n" + temporary + "\n", dir.listing());
  const std::string sofar = dir.read(temporary);  // the blocks that went ahead
  EXPECT_GT(sofar.size(), whole.size() / 2);
  EXPECT_EQ(std::string(sofar.size(), 'r'), sofar);
  out.flush();
  EXPECT_TRUE(page.commit(out.writeError(), diagnostics));
  out.detach();
  EXPECT_EQ("", diagnostics.text());
  EXPECT_EQ(whole, dir.read("page.htm"));
  EXPECT_EQ("<html>old</html>\n", dir.read("dropped.htm"));
  EXPECT_EQ("dropped.htm\npage.htm\n", dir.listing());  // no temporary file left
}

// A page that is not there yet is in no file of the folder until it is
// whole, and a page dropped leaves nothing; where a file comes to stand
// under the page's name meanwhile, the page replaces it, as it replaces an
// old page, with its permissions.
TEST(PageFileTest, ANewPageTakesItsNameOnlyWhenWhole) {
  if (std::FILE* probe = createUnnamedFile(TempFolder().file("probe.htm"))) {
    std::fclose(probe);
  } else {
    GTEST_SKIP() << "no files without a name here: new pages go the named way";
  }
  // With the folder's names read before or a look at each path.
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "listed" : "looked at");
    TempFolder dir;
    const PageFolder folder(dir.path(), 100);
    const PageFolder* const names = listed ? &folder : nullptr;
    Diagnostics diagnostics;
    {
      PageFile dropped(dir.file("dropped.htm"));
      ASSERT_TRUE(dropped.create(nullptr, diagnostics, names));
      ASSERT_EQ(kNewPage.size(), std::fwrite(kNewPage.data(), 1, kNewPage.size(), dropped.file()));
    }
    EXPECT_EQ("", dir.listing());
    PageFile page(dir.file("page.htm"));
    PageFile raced(dir.file("raced.htm"));
    for (PageFile* made : {&page, &raced}) {
      ASSERT_TRUE(made->create(nullptr, diagnostics, names));
      ASSERT_EQ(kNewPage.size(), std::fwrite(kNewPage.data(), 1, kNewPage.size(), made->file()));
    }
    dir.write("raced.htm", "<html>another run's</html>\n");
    chmod(dir.file("raced.htm").c_str(), 0604);
    EXPECT_EQ("raced.htm\n", dir.listing());
    EXPECT_TRUE(page.commit(0, diagnostics));
    EXPECT_TRUE(raced.commit(0, diagnostics));
    EXPECT_EQ("", diagnostics.text());
    EXPECT_EQ("page.htm\nraced.htm\n", dir.listing());  // no temporary file left
    EXPECT_EQ(kNewPage, dir.read("page.htm"));
    EXPECT_EQ(kNewPage, dir.read("raced.htm"));
    EXPECT_EQ(0604, permissionsOf(dir.file("raced.htm")));  // as an old page's are kept
  }
}

// What a page folder lacks: only names in it that were not there when it
// was read, whatever their case; nothing where it could not be read whole.
TEST(PageFileTest, APageFolderLacksOnlyNamesNotThere) {
  TempFolder dir;
  dir.write("Old.htm", kNewPage);
  std::filesystem::create_directory(dir.file("below"));
  const PageFolder folder(dir.path(), 2);
  const PageFolder tooMany(dir.path(), 1);
  const PageFolder missing(dir.file("missing/"), 100);
  struct Case {
    std::string path;
    bool lacked;
  };
  const Case kCases[] = {
      {dir.file("new.htm"), true}, {dir.file("Old.htm"), false},     {dir.file("OLD.HTM"), false},
      {dir.file("below"), false},  {dir.file("below/x.htm"), false}, {"/elsewhere/new.htm", false},
      {dir.path(), false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.lacked, folder.lacks(c.path)) << c.path;
    EXPECT_FALSE(tooMany.lacks(c.path)) << c.path;
  }
  EXPECT_FALSE(missing.lacks(dir.file("missing/new.htm")));
  dir.write("late.htm", kNewPage);  // read once: what comes later is lacked
  EXPECT_TRUE(folder.lacks(dir.file("late.htm")));
  // A name that was there is looked at as before: a file the run reads is
  // never replaced.
  InputFiles inputs;
  inputs.add(dir.file("Old.htm"));
  Diagnostics diagnostics;
  EXPECT_FALSE(PageFile(dir.file("Old.htm")).create(&inputs, diagnostics, &folder));
  EXPECT_EQ("Error: cannot create " + dir.file("Old.htm") + ": it is a file this run reads\n",
            diagnostics.text());
}

size_t openFiles() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// With OldPages the page replaced is let go of there: the moves come out as
// without it, and no hold is left open, whether the move succeeds or not.
TEST(PageFileTest, APageCommittedWithOldPagesReplacesAsWithout) {
  struct Case {
    std::string page;
    bool written;
    std::string message;
  };
  const Case kCases[] = {
      {"old.htm", true, ""},
      {"new.htm", true, ""},
      {"folder.htm", false, "Is a directory"},
  };
  TempFolder dir;
  dir.write("old.htm", "<html>old</html>\n");
  std::filesystem::create_directory(dir.file("folder.htm"));
  const size_t before = openFiles();
  {
    OldPages oldPages(2, 16);
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.page);
      Diagnostics diagnostics;
      PageFile page(dir.file(c.page));
      ASSERT_TRUE(page.create(nullptr, diagnostics));
      ASSERT_EQ(kNewPage.size(), std::fwrite(kNewPage.data(), 1, kNewPage.size(), page.file()));
      EXPECT_EQ(c.written, page.commit(0, diagnostics, &oldPages));
      EXPECT_EQ(
          c.written ? "" : "Error: cannot create " + dir.file(c.page) + ": " + c.message + "\n",
          diagnostics.text());
      if (c.written) {
        EXPECT_EQ(kNewPage, dir.read(c.page));
      }
    }
  }
  EXPECT_EQ(before, openFiles());
  EXPECT_EQ("folder.htm\nnew.htm\nold.htm\n", dir.listing());  // no temporary file left
}

// Past the file size limit (ulimit -f) the write fails, whether the page
// goes whole or in blocks; the old page stays whole and the temporary file
// goes. The limit is set in a child process.
TEST(PageFileTest, AWriteBeyondTheFileSizeLimitKeepsTheOldPage) {
  const std::string bigPage = "<html>" + std::string(64 * 1024, 'x') + "</html>\n";
  const auto whole = [&](const std::string& path, Diagnostics& diagnostics) {
    return writePageFile(path, bigPage, nullptr, diagnostics);
  };
  const auto inBlocks = [&](const std::string& path, Diagnostics& diagnostics) {
    PageFile page(path);
    if (!page.create(nullptr, diagnostics)) return false;
    OutBuffer out;
    out.attach(page.file());
    for (size_t at = 0; at < bigPage.size(); at += 1000) out.write(bigPage.substr(at, 1000));
    out.flush();
    const bool committed = page.commit(out.writeError(), diagnostics);
    out.detach();
    return committed;
  };
  const std::function<bool(const std::string&, Diagnostics&)> kWays[] = {whole, inBlocks};
  for (const auto& write : kWays) {
    TempFolder dir;
    dir.write("page.htm", "<html>old</html>\n");
    const pid_t child = fork();
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);  // as prepareProcess does
      const rlimit limit{4096, 4096};
      Diagnostics diagnostics;
      const bool written =
          setrlimit(RLIMIT_FSIZE, &limit) == 0 && write(dir.file("page.htm"), diagnostics);
      dir.write("message", diagnostics.text());
      _exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ("Error: cannot write " + dir.file("page.htm") + ": File too large\n",
              dir.read("message"));
    EXPECT_EQ("<html>old</html>\n", dir.read("page.htm"));
    EXPECT_EQ("message\npage.htm\n", dir.listing());
  }
}

}  // namespace
}  // namespace ornix

// Nothing lost, nothing overwritten, nothing run on the terminal: hostile
// names, files that are no settings files, through the built program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

// A name that would retitle and reset the administrator's terminal.
constexpr char kTerminalAttack[] = "ev\x1b]0;pwned\x07\x1b" "c il";
constexpr char kDefused[] = "ev?]0;pwned??c il";

// Settings, group and mailbox files that are not regular files, or too
// large, are refused with a message and count as missing: the run ends.
TEST(NothingLostE2eTest, FilesThatAreNoSettingsFilesAreRefused) {
  TempFolder dir;
  mkfifo(dir.file("fifo.ini").c_str(), 0600);
  writeFile(dir.file("huge.ini"), "[report]\nkb=1000\n");
  std::filesystem::resize_file(dir.file("huge.ini"), 64 * 1024 * 1024 + 1);
  struct Case {
    std::string ini;
    std::string refusal;
  };
  const Case kCases[] = {
      {"/dev/zero", "Error: /dev/zero is not a regular file, not read\n"},
      {dir.file("fifo.ini"), "Error: " + dir.file("fifo.ini") + " is not a regular file, not read\n"},
      {dir.path(), "Error: " + dir.path() + " is not a regular file, not read\n"},
      {dir.file("huge.ini"), "Error: " + dir.file("huge.ini") + " is larger than 64 MiB, not read\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ini);
    const RunResult r =
        runOrnix({"ini=" + c.ini, "error=" + dir.file("errors.log"), "httplog=none.log"}, dir.path());
    EXPECT_EQ(c.refusal + "Error: file " + c.ini + " not found! All options set default.\n\n",
              r.err);
    EXPECT_NE(std::string::npos, r.out.find("Summary proxy traffic"));  // the built-in settings
  }
  // A group file of a settings file that was read.
  writeFile(dir.file("ornix.ini"), "[report]\nmail=0\n[inifiles]\nusers=fifo.ini\nip=huge.ini\n");
  const RunResult r = runOrnix(
      {"ini=" + dir.file("ornix.ini"), "error=" + dir.file("errors.log"), "httplog=none.log"},
      dir.path());
  EXPECT_EQ("Error: " + dir.file("fifo.ini") +
                " is not a regular file, not read\nError: file fifo.ini not found! All users "
                "options ignored.\n\nError: " +
                dir.file("huge.ini") +
                " is larger than 64 MiB, not read\nError: file huge.ini not found! All users "
                "options ignored.\n\n",
            r.err);
}

// Standard error may be a terminal: what it says of outside texts holds no
// control bytes. The error log keeps the log's bytes.
TEST(NothingLostE2eTest, MessagesOnStandardErrorHoldNoControlBytes) {
  TempFolder dir;
  const std::string word = std::string("fromat=") + kTerminalAttack;
  RunResult r = runOrnix({word, "ini=" + dir.file(kTerminalAttack), "error=" + dir.file("e.log"),
                          "httplog=none.log"},
                         dir.path());
  EXPECT_EQ("Warning: unknown word \"fromat=" + std::string(kDefused) +
                "\" ignored\nError: file " + dir.file(kDefused) +
                " not found! All options set default.\n\n",
            r.err);

  // Bad lines go to standard error when the error log cannot be created.
  const std::string badLine = std::string("10.0.0.1 - ") + kTerminalAttack +
                              " [32/May/2015:10:00:00 +0200] \"GET http://a/ HTTP/1.0\" 200 5\n";
  writeFile(dir.file("http.log"), badLine);
  r = runOrnix({"ini=" + dir.file("none.ini"), "error=" + dir.file("no/such/errors.log"),
                "httplog=" + dir.file("http.log")},
               dir.path());
  EXPECT_NE(std::string::npos, r.err.find(kDefused)) << r.err;
  EXPECT_EQ(std::string::npos, r.err.find('\x1b'));
  r = runOrnix({"ini=" + dir.file("none.ini"), "error=" + dir.file("errors.log"),
                "httplog=" + dir.file("http.log")},
               dir.path());
  EXPECT_NE(std::string::npos, readFile(dir.file("errors.log")).find(kTerminalAttack));
}

}  // namespace
}  // namespace ornix::e2e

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
  writeFile(dir.file("none.log"), "");  // an empty HTTP log
  mkfifo(dir.file("fifo.ini").c_str(), 0600);
  writeFile(dir.file("huge.ini"), "[report]\nkb=1000\n");
  std::filesystem::resize_file(dir.file("huge.ini"), 64 * 1024 * 1024 + 1);
  struct Case {
    std::string ini;
    std::string refusal;
  };
  // The messages name the paths as the ini word gives them (lowered on Windows).
  const std::string fifo = asWordPath(dir.file("fifo.ini"));
  const std::string huge = asWordPath(dir.file("huge.ini"));
  const Case kCases[] = {
      {"/dev/zero", "Error: /dev/zero is not a regular file, not read\n"},
      {dir.file("fifo.ini"), "Error: " + fifo + " is not a regular file, not read\n"},
      {dir.path(), "Error: " + asWordPath(dir.path()) + " is not a regular file, not read\n"},
      {dir.file("huge.ini"), "Error: " + huge + " is larger than 64 MiB, not read\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ini);
    const RunResult r =
        runOrnix({"ini=" + c.ini, "error=" + dir.file("errors.log"), "httplog=none.log"}, dir.path());
    EXPECT_EQ(
        c.refusal + "Error: file " + asWordPath(c.ini) + " not found! All options set default.\n\n",
        r.err);
    EXPECT_NE(std::string::npos, r.out.find("Summary proxy traffic"));  // the built-in settings
  }
  // A group file of a settings file that was read.
  writeFile(dir.file("ornix.ini"),
            "[report]\nmail=0\ndial=0\n[inifiles]\nusers=fifo.ini\nip=huge.ini\n");
  const RunResult r = runOrnix(
      {"ini=" + dir.file("ornix.ini"), "error=" + dir.file("errors.log"), "httplog=none.log"},
      dir.path());
  EXPECT_EQ("Error: " + fifo +
                " is not a regular file, not read\nError: file fifo.ini not found! All users "
                "options ignored.\n\nError: " +
                huge +
                " is larger than 64 MiB, not read\nError: file huge.ini not found! All users "
                "options ignored.\n\n",
            r.err);
}

// Standard error may be a terminal: what it says of outside texts holds no
// control bytes. The error log keeps the log's bytes.
TEST(NothingLostE2eTest, MessagesOnStandardErrorHoldNoControlBytes) {
  TempFolder dir;
  writeFile(dir.file("none.log"), "");  // an empty HTTP log
  const std::string word = std::string("fromat=") + kTerminalAttack;
  RunResult r = runOrnix({word, "ini=" + dir.file(kTerminalAttack), "error=" + dir.file("e.log"),
                          "httplog=none.log"},
                         dir.path());
  EXPECT_EQ("Warning: unknown word \"fromat=" + std::string(kDefused) + "\" ignored\nError: file " +
                asWordPath(dir.file(kDefused)) + " not found! All options set default.\n\n",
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

// The href of the row of the page headed `kind` 'NAME' on the main page.
std::string hrefOfRow(const std::string& page, const std::string& shown) {
  const size_t row = page.find("> " + shown + "  </td>");
  const size_t href = page.rfind("href=\"", row);
  if (row == std::string::npos || href == std::string::npos) return "";
  return page.substr(href + 6, page.find('"', href + 6) - href - 6);
}

// Records whose names clean to one file name each get a page of their own;
// the first to be written keeps today's name, every row links to its own.
TEST(NothingLostE2eTest, EveryRecordGetsADetailPageOfItsOwn) {
  TempFolder dir;
  writeFile(dir.file("ornix.ini"),
            "[global]\nLogDirectory=" + dir.path() + "\noutputDirectory=" + dir.path() +
                "out/\n[report]\nbegin=01.05.2015\nend=31.05.2015\ndial=0\nmail=0\nurl=1\n"
                "sortOrder=none\n");
  // The same group name in both group files, a login equal to another
  // client's address, names that the cleaning maps together, an empty login.
  writeFile(dir.file("users.ini"), "[Office]\nanna=Anna\n[Rest]\n");
  writeFile(dir.file("ip.ini"), "[Office]\n10.0.0.1=Desk\n[Rest]\n");
  writeFile(dir.file("http.log"),
            httpLine("10.0.0.1", "anna", "http://desk/", "1024") +
                httpLine("10.0.0.2", "10.0.0.1", "http://stolen/", "2048") +
                httpLine("10.0.0.3", "a/b", "http://ab/", "4096") +
                httpLine("10.0.0.3", "a_b", "http://ab2/", "4096") +
                httpLine("10.0.0.3", "A:B", "http://ab3/", "4096") +
                httpLine("10.0.0.4", "", "http://empty/", "512"));
  const RunResult r =
      runOrnix({"ini=" + dir.file("ornix.ini"), "error=" + dir.file("errors.log"), "html"},
               dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  const std::string main = readFile(dir.file("out/report.htm"));
  struct Case {
    const char* shown;  // the row's text
    const char* file;
    const char* heading;
  };
  constexpr Case kCases[] = {
      {"Office", "Office.htm", "Computer 'Office'"},
      {"Rest", "Rest.htm", "Computer 'Rest'"},
      {"10.0.0.1", "10.0.0.1.htm", "Computer '10.0.0.1'"},
      {"a_b", "a_b~2.htm", "User 'a_b'"},
      {"a:b", "a_b~3.htm", "User 'a:b'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    EXPECT_NE(std::string::npos, readFile(dir.file("out/") + c.file).find(c.heading));
  }
  // The computer groups are written first and keep their names; the user
  // groups of the same names, and the login 10.0.0.1, come later.
  EXPECT_NE(std::string::npos, readFile(dir.file("out/Office~2.htm")).find("User 'Office'"));
  EXPECT_NE(std::string::npos, readFile(dir.file("out/Rest~2.htm")).find("User 'Rest'"));
  const std::string stolen = readFile(dir.file("out/10.0.0.1~2.htm"));
  EXPECT_NE(std::string::npos, stolen.find("User '10.0.0.1'"));
  EXPECT_NE(std::string::npos, stolen.find("http://stolen/"));
  EXPECT_EQ(std::string::npos, readFile(dir.file("out/10.0.0.1.htm")).find("http://stolen/"));
  EXPECT_NE(std::string::npos, readFile(dir.file("out/a_b.htm")).find("User 'a/b'"));
  EXPECT_NE(std::string::npos, readFile(dir.file("out/_.htm")).find("http://empty/"));
  EXPECT_FALSE(fileExists(dir.file("out/.htm")));
  // Each row links to its own page.
  EXPECT_EQ("a_b~3.htm", hrefOfRow(main, "a:b"));
  EXPECT_EQ("a_b~2.htm", hrefOfRow(main, "a_b"));
  EXPECT_EQ("a_b.htm", hrefOfRow(main, "a/b"));
  EXPECT_EQ("10.0.0.1.htm", hrefOfRow(main, "10.0.0.1"));
}

// The text report goes to a terminal: a login, a group name or a filter
// with control bytes is shown with "?" in their place, one for one.
TEST(NothingLostE2eTest, TheTextReportHoldsNoControlBytes) {
  TempFolder dir;
  writeFile(dir.file("ornix.ini"), "[report]\ndial=0\nmail=0\n[inifiles]\nusers=users.ini\n");
  writeFile(dir.file("users.ini"), std::string("[") + kTerminalAttack + "]\n");
  writeFile(dir.file("ip.ini"), "[Office]\n");
  writeFile(dir.file("http.log"), httpLine("10.0.0.1", kTerminalAttack, "http://a/", "1024"));
  const std::vector<std::string> words = {"ini=" + dir.file("ornix.ini"),
                                          "httplog=" + dir.file("http.log"),
                                          "error=" + dir.file("errors.log")};
  RunResult r = runOrnix(words, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::string::npos, r.out.find('\x1b'));
  EXPECT_EQ(std::string::npos, r.out.find('\x07'));
  EXPECT_NE(std::string::npos, r.out.find(std::string("group \"") + kDefused + "\""));
  EXPECT_NE(std::string::npos, r.out.find(std::string("\n") + kDefused + "          1 kb"));  // widths stay
  std::vector<std::string> filtered = words;
  filtered.push_back("ip=10.0.0.1\x07");
  r = runOrnix(filtered, dir.path());
  EXPECT_NE(std::string::npos, r.out.find(" for ip=\"10.0.0.1?\""));
  EXPECT_EQ(std::string::npos, r.out.find('\x07'));
}

// An output that is an input: the error log or a page would replace a log
// or a settings file, under another spelling or through a link as well.
TEST(NothingLostE2eTest, NoOutputReplacesAnInput) {
  TempFolder dir;
  const std::string log = httpLine("10.0.0.1", "anna", "http://desk/", "1024") +
                          "10.0.0.1 - anna [32/May/2015:10:00:00 +0200] \"GET http://x/ HTTP/1.1\" 200 1\n";
  writeFile(dir.file("anna.htm"), log);  // the HTTP log, named like a page
  writeFile(dir.file("ornix.ini"), "[global]\noutputDirectory=" + dir.path() +
                                       "\n[report]\ndial=0\nmail=0\nurl=1\n[inifiles]\nusers=users.ini\n");
  writeFile(dir.file("users.ini"), "[Office]\nanna=Anna\n");
  writeFile(dir.file("ip.ini"), "[Office]\n");
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::create_symlink(dir.file("users.ini"), dir.file("link.ini"));
  for (const std::string& error :
       {dir.file("anna.htm"), dir.file("sub/../anna.htm"), dir.file("link.ini"), dir.file("ornix.ini")}) {
    SCOPED_TRACE(error);
    const RunResult r = runOrnix({"ini=" + dir.file("ornix.ini"), "httplog=" + dir.file("anna.htm"),
                                  "error=" + error, "html"},
                                 dir.path());
    EXPECT_EQ(1, r.status);
    // Paths as the words give them (lowered on Windows), the page's as the
    // settings file does.
    EXPECT_EQ(0u, r.err.find("Warning: cannot create error log " + asWordPath(error) +
                             ": it is a file this run reads\n"));
    EXPECT_NE(std::string::npos,
              r.err.find("bad data in " + asWordPath(dir.file("anna.htm"))));  // the lines, here
    EXPECT_NE(std::string::npos,
              r.err.find("Error: cannot create " + dir.file("anna.htm") + ": it is a file this run reads\n"));
    EXPECT_EQ(log, readFile(dir.file("anna.htm")));
    EXPECT_EQ("[Office]\nanna=Anna\n", readFile(dir.file("users.ini")));
    EXPECT_TRUE(fileExists(dir.file("report.htm")));  // the other pages are written
  }
}

}  // namespace
}  // namespace ornix::e2e

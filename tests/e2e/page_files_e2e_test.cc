// Report pages that never tear, through the built program: a page reaches
// its file whole or not at all, past a file size limit, under readers, in a
// run told to end, and with two runs at once on one output folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

// An office of `users` members in one user group, each of one visit, and
// anna with `sites` sites of her own: a main page and group pages that grow
// with `users`, a page of anna's that grows with `sites`, and small pages.
// A line with a bad timestamp for the error log. The pages go to DIR/out/.
void writeOffice(const TempFolder& dir, int users, int sites) {
  writeFile(dir.file("ornix.ini"), "[global]\nLogDirectory=" + dir.path() +
                                       "\nhttp=http.log\noutputDirectory=" + dir.path() +
                                       "out/\n[report]\nbegin=01.05.2015\nend=31.05.2015\n"
                                       "dial=0\nmail=0\nurl=1\nformat=html\n"
                                       "[inifiles]\nusers=users.ini\nip=ip.ini\n");
  std::string members = "[Office]\n";
  std::string log;
  for (int i = 0; i < users; ++i) {
    const std::string number = std::to_string(i);
    const std::string user = "u" + number;
    members.append(user).append("=User ").append(number).append("\n");
    log += httpLine("10.0.1." + std::to_string(i % 250), user,
                    "http://site" + std::to_string(i) + ".example/", std::to_string(1000 + i));
  }
  for (int i = 0; i < sites; ++i) {
    log += httpLine("10.0.0.1", "anna", "http://anna" + std::to_string(i) + ".example/",
                    std::to_string(5000 + 7 * i));
  }
  log += "10.0.0.1 - anna [32/May/2015:10:00:00 +0200] \"GET http://bad/ HTTP/1.1\" 200 1\n";
  writeFile(dir.file("users.ini"), members + "anna=Anna\n");
  writeFile(dir.file("ip.ini"), "[Desks]\n");
  writeFile(dir.file("http.log"), log);
}

// The words of a run into `outdir` with its error log `errors`; the `late`
// run ends its period a day later, at 23:59:59, which its pages' headings
// show: a page of the one is longer than the other's.
std::vector<std::string> runWords(const TempFolder& dir, const std::string& outdir,
                                  const std::string& errors, bool late) {
  return {"ini=" + dir.file("ornix.ini"), "outdir=" + outdir, "error=" + dir.file(errors),
          late ? "end=31.05.2015 23:59:59" : "end=30.05.2015"};
}

// The files of `folder` by name, with their contents.
std::map<std::string, std::string> filesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

bool isWholePage(const std::string& text) {
  return text.rfind("<html>", 0) == 0 && text.size() >= 8 &&
         text.compare(text.size() - 8, 8, "</html>\n") == 0 &&
         text.find("</html>") == text.size() - 8;
}

// A page too large for the file size limit fails with a message naming it;
// the old page stays as it was and no temporary file is left. The pages that
// fit are written, the error log is closed whole, the status is 1.
TEST(PageFilesE2eTest, APageBeyondTheFileSizeLimitLeavesTheOldPageWhole) {
  if (targetIsWindows()) GTEST_SKIP() << "ulimit -f is a POSIX shell's";
  TempFolder dir;
  writeOffice(dir, 300, 300);
  const std::string out = dir.file("out/");
  const std::string fresh = dir.file("fresh/");
  ASSERT_EQ(0, runOrnix(runWords(dir, out, "first.log", false), dir.path()).status);
  const std::map<std::string, std::string> before = filesOf(out);
  // What the second run writes where nothing limits it.
  ASSERT_EQ(0, runOrnix(runWords(dir, fresh, "fresh.log", true), dir.path()).status);
  const std::map<std::string, std::string> expected = filesOf(fresh);

  // ulimit -f counts blocks of 512 bytes.
  constexpr size_t kLimit = 64 * 512;
  std::vector<std::string> args = {"-c", "ulimit -f 64 && exec \"$0\" \"$@\"", ornixProgram()};
  for (const std::string& word : runWords(dir, out, "limited.log", true)) args.push_back(word);
  const RunResult r = runProgram("/bin/sh", args, dir.path());
  EXPECT_EQ(1, r.status);

  std::multiset<std::string> messages;
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);) messages.insert(line);
  std::multiset<std::string> tooLarge;
  for (const auto& [name, text] : expected) {
    SCOPED_TRACE(name);
    ASSERT_EQ(1u, before.count(name));
    const std::string page = readFile(out + name);
    if (text.size() > kLimit) {
      tooLarge.insert("Error: cannot write " + out + name + ": File too large");
      EXPECT_EQ(before.at(name), page);
    } else {
      EXPECT_EQ(text, page);
    }
  }
  EXPECT_LE(4u, tooLarge.size());  // the main page, the groups', anna's and her computer's
  EXPECT_EQ(tooLarge, messages);
  EXPECT_EQ(expected.size(), filesOf(out).size());  // no temporary file is left
  EXPECT_EQ(readFile(dir.file("fresh.log")), readFile(dir.file("limited.log")));
  EXPECT_NE(std::string::npos,
            readFile(dir.file("limited.log")).find("[32/May/2015:10:00:00 +0200]"));
}

// The error log's lines lost (a full disk) fail the run as a page cut short
// does; a FIFO that no one reads standing at its name is refused rather than
// waited on for ever, the lines going to standard error.
TEST(PageFilesE2eTest, AnErrorLogThatCannotTakeItsLinesIsNamed) {
  if (targetIsWindows()) GTEST_SKIP() << "a full device and a FIFO are POSIX ones";
  TempFolder dir;
  writeOffice(dir, 3, 3);
  const std::string fifo = dir.file("fifo.log");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const auto words = [&](const std::string& errors) {
    return std::vector<std::string>{"ini=" + dir.file("ornix.ini"), "outdir=" + dir.file("out/"),
                                    "error=" + errors};
  };
  RunResult r = runOrnix(words("/dev/full"), dir.path());
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Error: cannot write error log /dev/full: No space left on device\n", r.err);
  EXPECT_TRUE(isWholePage(readFile(dir.file("out/report.htm"))));

  r = runOrnix(words(fifo), dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      0u, r.err.find("Warning: cannot create error log " + fifo + ": No such device or address\n"));
  EXPECT_NE(std::string::npos, r.err.find("[32/May/2015:10:00:00 +0200]"));  // the lines, here
}

// The CSV report goes to its files the same way: past the limit the old
// report stays whole, next to no temporary file.
TEST(PageFilesE2eTest, ACsvReportBeyondTheFileSizeLimitLeavesTheOldOneWhole) {
  if (targetIsWindows()) GTEST_SKIP() << "ulimit -f is a POSIX shell's";
  TempFolder dir;
  writeOffice(dir, 600, 300);
  const std::string out = dir.file("out/");
  std::vector<std::string> words = runWords(dir, out, "first.log", false);
  words.push_back("csv");
  ASSERT_EQ(0, runOrnix(words, dir.path()).status);
  const std::map<std::string, std::string> before = filesOf(out);
  ASSERT_LT(64u * 512, before.at("report.csv").size());

  std::vector<std::string> args = {"-c", "ulimit -f 64 && exec \"$0\" \"$@\"", ornixProgram()};
  for (const std::string& word : runWords(dir, out, "limited.log", true)) args.push_back(word);
  args.push_back("csv");
  const RunResult r = runProgram("/bin/sh", args, dir.path());
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("Error: cannot write " + out + "report.csv: File too large"))
      << r.err;
  EXPECT_EQ(before, filesOf(out));
}

// Whoever reads a page while a run replaces it gets the old page or the new
// one, never a part.
TEST(PageFilesE2eTest, ReadersNeverSeeHalfAPage) {
  TempFolder dir;
  writeOffice(dir, 300, 5000);
  const std::string out = dir.file("out/");
  ASSERT_EQ(0, runOrnix(runWords(dir, out, "first.log", false), dir.path()).status);
  std::atomic<bool> running = true;
  RunResult second;
  std::thread run([&] {
    second = runOrnix(runWords(dir, out, "second.log", true), dir.path());
    running = false;
  });
  int reads = 0;
  int torn = 0;
  do {
    for (const char* name : {"report.htm", "anna.htm", "Office.htm"}) {
      ++reads;
      if (!isWholePage(readFile(out + name))) ++torn;
    }
  } while (running);
  run.join();
  EXPECT_EQ(0, second.status);
  EXPECT_EQ(0, torn) << "of " << reads << " reads";
}

// A run whose memory runs out (a limit on its address space, ulimit -v, as
// a web server may set) says so and fails, rather than aborting, on one
// thread or several (small stacks leave the threads room to start): the old
// pages stay whole and no temporary file is left. Under the larger limits
// the run may well end as it should.
TEST(PageFilesE2eTest, ARunOutOfMemorySaysSo) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  if (targetIsWindows()) GTEST_SKIP() << "a limit on the address space is a POSIX one";
  TempFolder dir;
  writeOffice(dir, 3000, 5000);
  const std::string out = dir.file("out/");
  ASSERT_EQ(0, runOrnix(runWords(dir, out, "first.log", false), dir.path()).status);
  const std::map<std::string, std::string> before = filesOf(out);
  // Where the memory runs out depends on the build and the system: the
  // limits go in small steps over the run's needs, so that some of them
  // fail while the pages are written on several threads.
  std::vector<std::pair<const char*, long long>> cases = {{"threads=1", 24}};
  for (long long megabytes = 30; megabytes <= 70; megabytes += 2) {
    cases.emplace_back("threads=4", megabytes);
  }
  for (const auto& [threads, megabytes] : cases) {
    {
      SCOPED_TRACE(std::string(threads) + ", " + std::to_string(megabytes) + " MB");
      std::vector<std::string> words = runWords(dir, out, "second.log", true);
      words.push_back(threads);
      const RunResult r =
          runOrnix(words, dir.path(), {}, RunLimits{.memory = megabytes << 20, .stack = 256 << 10});
      if (r.status == 0) {
        EXPECT_EQ("", r.err);
        continue;
      }
      EXPECT_EQ(1, r.status);
      EXPECT_EQ("Error: out of memory\n", r.err);
      const std::map<std::string, std::string> after = filesOf(out);
      EXPECT_EQ(before.size(), after.size());  // no temporary file is left
      for (const auto& [name, text] : after) EXPECT_TRUE(isWholePage(text)) << name;
    }
  }
}

// The error log never takes another output's file, nor a log's, nor
// another's its: a log yet to come at its path (the run would read its own
// lines), a page at its path (the page would replace it), the file standard
// output or standard error already writes (the two would write over each
// other from its start, emptying what a scheduler's log held), and a
// closed standard output (whose number the error log would get, and the
// report with it).
TEST(PageFilesE2eTest, TheErrorLogTakesNoOtherFile) {
  if (targetIsWindows()) GTEST_SKIP() << "the cases run through a POSIX shell";
  TempFolder dir;
  writeOffice(dir, 3, 0);
  std::filesystem::create_directory(dir.file("out"));
  struct Case {
    const char* name;
    std::string script;  // runs the program, "$0" "$@", with the office's words
    const char* error;   // the error log's path (relative to the folder)
    int status;
    const char* message;  // on standard error
    const char* holder;   // the file that must hold the report and the bad line, or ""
  };
  const Case kCases[] = {
      {"a log yet to come", "exec \"$0\" \"$@\" httplog=new.log", "new.log", 1,
       "Warning: cannot create error log new.log: it is a file this run reads\n", ""},
      {"a page", "exec \"$0\" \"$@\"", "out/report.htm", 1, "it is this run's error log\n", ""},
      {"standard output", "exec \"$0\" \"$@\" text >run.txt", "run.txt", 0, "", "run.txt"},
      {"standard error", "echo earlier >cron.txt; exec \"$0\" \"$@\" text >>cron.txt 2>&1",
       "/dev/stderr", 0, "", "cron.txt"},
      {"a closed standard output", "exec \"$0\" \"$@\" text >&-", "errors.log", 1,
       "Error: cannot write the report: Bad file descriptor\n", ""},
      {"a closed standard input", "exec \"$0\" \"$@\" text httplog=- <&-", "errors.log", 1,
       "Error: cannot read -: Bad file descriptor", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-c", c.script, ornixProgram()};
    for (const std::string& word : runWords(dir, dir.file("out/"), "x", false))
      args.push_back(word);
    args.push_back(std::string("error=") + c.error);
    const RunResult r = runProgram("/bin/sh", args, dir.path());
    EXPECT_EQ(c.status, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
    if (c.holder[0] != '\0') {
      const std::string text = readFile(dir.file(c.holder));
      EXPECT_NE(std::string::npos, text.find("statistic from")) << text;
      EXPECT_NE(std::string::npos, text.find("[32/May/2015")) << text;  // the bad line
      if (c.error[0] == '/') {
        EXPECT_EQ(0u, text.rfind("earlier\n", 0)) << text;
      }
    }
  }
  EXPECT_FALSE(fileExists(dir.file("new.log")));
  EXPECT_NE(std::string::npos, readFile(dir.file("out/report.htm")).find("[32/May/2015"));
  EXPECT_EQ(std::string::npos, readFile(dir.file("errors.log")).find("statistic from"));
}

// An error log written through standard output (error=run.txt >run.txt)
// keeps its lines whole and before the report, however many; and what
// keeps them from the file (a file size limit) fails the run, as for an
// error log of its own.
TEST(PageFilesE2eTest, AnErrorLogThroughStandardOutputKeepsItsLines) {
  if (targetIsWindows()) GTEST_SKIP() << "the cases run through a POSIX shell";
  TempFolder dir;
  writeOffice(dir, 3, 0);
  std::string bad;
  for (int i = 0; i < 1500; ++i) {
    bad += "10.0.0.1 - anna [32/May/2015:10:00:00 +0200] \"GET http://bad" + std::to_string(i) +
           "/ HTTP/1.1\" 200 1\n";
  }
  writeFile(dir.file("http.log"), readFile(dir.file("http.log")) + bad);
  for (const bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "a file size limit" : "no limit");
    std::vector<std::string> args = {
        "-c", std::string(limited ? "ulimit -f 16; " : "") + "exec \"$0\" \"$@\" text >run.txt",
        ornixProgram()};
    for (const std::string& word : runWords(dir, dir.file("out/"), "x", false))
      args.push_back(word);
    args.push_back("error=run.txt");
    const RunResult r = runProgram("/bin/sh", args, dir.path());
    const std::string text = readFile(dir.file("run.txt"));
    if (limited) {
      EXPECT_EQ(1, r.status);
      EXPECT_NE(std::string::npos,
                r.err.find("Error: cannot write error log run.txt: File too large"))
          << r.err;
      continue;
    }
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, text.find("http://bad1499/"));
    EXPECT_LT(text.rfind("bad data"), text.find("statistic from"));
  }
}

// A run allowed few open files (ulimit -n) replaces every page all the
// same: the old pages it holds to free later leave room for those it
// writes.
TEST(PageFilesE2eTest, FewOpenFilesAllowedStillReplaceEveryPage) {
  if (targetIsWindows()) GTEST_SKIP() << "a limit on open files is a POSIX one";
  TempFolder dir;
  writeOffice(dir, 300, 5000);
  const auto run = [&](const std::string& outdir, bool late, int openFiles) {
    std::vector<std::string> words = runWords(dir, outdir, "errors.log", late);
    words.push_back("threads=8");
    const RunResult r = runOrnix(words, dir.path(), {}, RunLimits{.openFiles = openFiles});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
  };
  run(dir.file("out/"), false, 0);  // the pages to replace
  // 16: the standard streams, the log, the error log, the 8 pages being
  // written and a few more; no room for the old pages to be held as well.
  run(dir.file("out/"), true, 16);
  run(dir.file("free/"), true, 0);
  EXPECT_EQ(filesOf(dir.file("free/")), filesOf(dir.file("out/")));
}

// Records whose names differ in the case of a letter beyond ASCII only (é
// and É in the ANSI code page, which Windows takes for one file name) each
// get a page of their own; on Windows one had replaced the other.
TEST(PageFilesE2eTest, NamesThatDifferInCaseBeyondAsciiGetPagesOfTheirOwn) {
  TempFolder dir;
  writeOffice(dir, 0, 0);
  const std::string users[] = {"caf\xe9", "caf\xc9"};
  writeFile(dir.file("http.log"), httpLine("10.0.0.1", users[0], "http://a.example/", "10") +
                                      httpLine("10.0.0.2", users[1], "http://b.example/", "20"));
  const std::string out = dir.file("out/");
  const RunResult r = runOrnix(runWords(dir, out, "errors.log", false), dir.path());
  EXPECT_EQ(0, r.status) << r.err;
  for (const std::string& user : users) {
    int pages = 0;
    for (const auto& [name, text] : filesOf(out)) {
      if (text.find("User '" + user + "'") != std::string::npos) ++pages;
    }
    EXPECT_EQ(1, pages) << user;
  }
}

// A run told to end while it replaces its pages (SIGTERM: a web server
// ending a CGI program that takes too long) leaves no temporary file beside
// them, and every page whole: the old one or the new.
TEST(PageFilesE2eTest, ARunToldToEndLeavesNoTemporaryFile) {
  if (targetIsWindows()) GTEST_SKIP() << "signals are POSIX ones";
  TempFolder dir;
  writeOffice(dir, 20000, 0);
  const std::string out = dir.file("out/");
  ASSERT_EQ(0, runOrnix(runWords(dir, out, "first.log", false), dir.path()).status);
  const size_t pages = filesOf(out).size();
  // Ended as soon as a temporary file of its pages is seen.
  const std::string script =
      "\"$0\" \"$@\" & pid=$!\n"
      "while kill -0 $pid 2>/dev/null; do\n"
      "  if ls '" +
      out +
      "' | grep -q tmp-; then kill -TERM $pid; break; fi\n"
      "done\n"
      "wait $pid; echo $?\n";
  std::vector<std::string> args = {"-c", script, ornixProgram()};
  for (const std::string& word : runWords(dir, out, "second.log", true)) args.push_back(word);
  const RunResult r = runProgram("/bin/sh", args, dir.path());
  EXPECT_EQ("143\n", r.out) << "the run was to end by SIGTERM: " << r.err;
  const std::map<std::string, std::string> after = filesOf(out);
  EXPECT_EQ(pages, after.size());
  for (const auto& [name, text] : after) {
    SCOPED_TRACE(name);
    EXPECT_EQ(std::string::npos, name.find(".tmp-"));
    EXPECT_TRUE(isWholePage(text));
  }
}

// Two runs at once on one output folder (a scheduler that overlaps them)
// each leave whole pages: every page is one run's or the other's.
TEST(PageFilesE2eTest, TwoRunsAtOnceLeaveWholePages) {
  TempFolder dir;
  writeOffice(dir, 300, 3000);
  const std::string out = dir.file("out/");
  std::map<std::string, std::string> alone[2];
  for (int i = 0; i < 2; ++i) {
    const std::string folder = dir.file("alone" + std::to_string(i) + "/");
    ASSERT_EQ(0, runOrnix(runWords(dir, folder, "alone.log", i == 1), dir.path()).status);
    alone[i] = filesOf(folder);
  }
  ASSERT_NE(alone[0].at("report.htm"), alone[1].at("report.htm"));
  RunResult results[2];
  std::thread runs[2];
  for (int i = 0; i < 2; ++i) {
    runs[i] = std::thread([&, i] {
      results[i] =
          runOrnix(runWords(dir, out, "errors" + std::to_string(i) + ".log", i == 1), dir.path());
    });
  }
  for (std::thread& run : runs) run.join();
  EXPECT_EQ(0, results[0].status) << results[0].err;
  EXPECT_EQ(0, results[1].status) << results[1].err;
  const std::map<std::string, std::string> pages = filesOf(out);
  EXPECT_EQ(alone[0].size(), pages.size());  // no temporary file is left
  for (const auto& [name, text] : pages) {
    SCOPED_TRACE(name);
    ASSERT_EQ(1u, alone[0].count(name));
    EXPECT_TRUE(isWholePage(text));
    EXPECT_TRUE(text == alone[0].at(name) || text == alone[1].at(name));
  }
}

}  // namespace
}  // namespace ornix::e2e

// The HTTP log read on several threads: the built program writes the same
// report, pages, error log and messages, byte for byte, whatever the
// number of threads, on generated sets with group files, dial and mail logs
// (whole byte counts: the chunks are merged; with fractions: the log is
// counted on one thread after all), and with bad lines among the good.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

// Everything one run leaves: status, streams, error log, the pages.
std::string everything(const RunResult& r, const std::string& errorLog, const std::string& outdir) {
  std::string all = "status " + std::to_string(r.status) + "\nout:\n" + r.out + "\nerr:\n" + r.err +
                    "\nerror log:\n" + readFile(errorLog);
  if (std::filesystem::is_directory(outdir)) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(outdir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) all += "\npage " + name + ":\n" + readFile(outdir + name);
  }
  return all;
}

TEST(ThreadsE2eTest, EveryThreadCountWritesWhatOneThreadWrites) {
  struct Set {
    const char* name;
    std::vector<std::string> options;
  };
  const Set kSets[] = {
      {"bursty", {"--seed=3"}},
      {"uniform, CR-LF", {"--uniform", "--crlf", "--seed=4"}},
      {"fractions", {"--fractions", "--seed=5"}},
  };
  for (const Set& set : kSets) {
    SCOPED_TRACE(set.name);
    TempFolder dir;
    std::vector<std::string> args = {"--http-size=400K", "--clients=300",   "--logins=80",
                                     "--sites=3000",     "--dial-lines=40", "--mail-lines=60"};
    args.insert(args.end(), set.options.begin(), set.options.end());
    args.push_back("set");
    ASSERT_EQ(0, runProgram(GENLOGS_BINARY, args, dir.path()).status);
    // Bad lines in every part of the log.
    std::string log = readFile(dir.file("set/http.log"));
    for (size_t at = log.size() / 7; at < log.size(); at += log.size() / 7) {
      const size_t start = log.find('\n', at) + 1;
      log.insert(start,
                 "10.9.9.9 - eve [5/Nov/2002:12:00:00 +0100] \"GET http://x/ HTTP/1.0\" 200 5\n");
    }
    writeFile(dir.file("set/http.log"), log);
    const std::string ini = "ini=" + dir.file("set/ornix.ini");
    // The same settings with the charts, whose series merge as the rest.
    std::string charts = readFile(dir.file("set/ornix.ini"));
    ASSERT_NE(std::string::npos, charts.find("[report]"));
    charts.insert(charts.find('\n', charts.find("[report]")) + 1, "charts=1\n");
    writeFile(dir.file("set/charts.ini"), charts);
    const std::string chartsIni = "ini=" + dir.file("set/charts.ini");
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"full", "html"}, std::vector<std::string>{"full", "text"},
          std::vector<std::string>{"http", "html", "fast", "begin=15.12.2026 10:00:00",
                                   "end=17.12.2026 08:30:00"},
          std::vector<std::string>{"full", "html", chartsIni},
          std::vector<std::string>{"http", "html", "fast", "begin=16.12.2026 10:00:00",
                                   "end=17.12.2026 08:30:00", chartsIni}}) {
      SCOPED_TRACE(words[1] + " " + (words.size() > 2 ? words[2] : "") +
                   (words.back() == chartsIni ? " charts" : ""));
      std::string expected;
      for (const int threads : {1, 2, 3, 8, 40}) {
        const std::string name = std::to_string(threads);
        std::vector<std::string> run = {ini, "error=" + dir.file("errors-" + name + ".log"),
                                        "outdir=" + dir.file("out-" + name + "/"),
                                        "threads=" + name};
        run.insert(run.end(), words.begin(), words.end());
        const RunResult r = runOrnix(run, dir.path());
        ASSERT_EQ(0, r.status) << "threads=" << threads << "\nstandard error:\n"
                               << r.err << "\nerror log:\n"
                               << readFile(dir.file("errors-" + name + ".log"));
        // The names of the files differ; what is in them may not.
        std::string got =
            everything(r, dir.file("errors-" + name + ".log"), dir.file("out-" + name + "/"));
        for (size_t at; (at = got.find(dir.file("out-" + name))) != std::string::npos;) {
          got.replace(at, dir.file("out-" + name).size(), "OUT");
        }
        for (size_t at; (at = got.find(dir.file("errors-" + name))) != std::string::npos;) {
          got.replace(at, dir.file("errors-" + name).size(), "ERRORS");
        }
        if (threads == 1) {
          expected = got;
          EXPECT_NE(std::string::npos, expected.find("bad data in")) << "the bad lines are read";
          if (words.back() == chartsIni) {
            EXPECT_NE(std::string::npos, expected.find("<svg")) << "the charts are drawn";
          }
        } else {
          ASSERT_EQ(expected, got) << threads << " threads";
        }
      }
    }
  }
}

// Where the system gives fewer threads than the run asks for, or none (a
// limit on a user's processes, as a container or a web server may set),
// the run writes what it writes on one thread, and says nothing of it.
TEST(ThreadsE2eTest, ALimitOnThreadsWritesWhatOneThreadWrites) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need threads of their own";
#endif
  if (targetIsWindows()) GTEST_SKIP() << "a limit on processes is a POSIX one";
  if (geteuid() != 0) {
    GTEST_SKIP() << "the limit holds for a user of its own, which only root can run as";
  }
  TempFolder dir;
  // The program runs as a user of its own: the folder is everyone's, and
  // the program is copied into it, wherever it was built.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const std::string program = dir.file("ornix");
  std::filesystem::copy_file(ornixProgram(), program);
  ASSERT_EQ(0, runProgram(GENLOGS_BINARY,
                          {"--http-size=300K", "--clients=200", "--logins=60", "--sites=2000",
                           "--uniform", "--seed=6", "set"},
                          dir.path())
                   .status);
  const std::string ini = "ini=" + dir.file("set/ornix.ini");
  std::string expected;
  // 1: no thread at all beside the program's own.
  for (const int limit : {0, 1, 3, 6}) {
    SCOPED_TRACE(limit);
    const std::string name = std::to_string(limit);
    const std::vector<std::string> run = {ini,
                                          "error=" + dir.file("errors-" + name + ".log"),
                                          "outdir=" + dir.file("out-" + name + "/"),
                                          limit == 0 ? "threads=1" : "threads=8",
                                          "http",
                                          "html"};
    const RunResult r = runProgram(program, run, dir.path(), {}, RunLimits{.processes = limit});
    ASSERT_EQ(0, r.status) << r.err;
    std::string got =
        everything(r, dir.file("errors-" + name + ".log"), dir.file("out-" + name + "/"));
    for (size_t at; (at = got.find(dir.file("out-" + name))) != std::string::npos;) {
      got.replace(at, dir.file("out-" + name).size(), "OUT");
    }
    if (limit == 0) {
      expected = got;
      EXPECT_NE(std::string::npos, expected.find("page report.htm")) << "the pages are written";
    } else {
      EXPECT_EQ(expected, got);
    }
  }
}

TEST(ThreadsE2eTest, AThreadCountThatIsNoWholeNumberStopsTheRun) {
  TempFolder dir;
  const RunResult r = runOrnix({"threads=-1", "http"}, dir.path());
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(
      "Error: invalid value in word \"threads=-1\"\n"
      "expected a whole number of threads, 0 for one per core\n",
      r.err);
  EXPECT_EQ("", r.out);
}

}  // namespace
}  // namespace ornix::e2e

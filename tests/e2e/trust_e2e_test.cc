// Figures users can trust and failures they can see, through the built
// program: each case gives the exit status, what standard error says and the
// figures or files it concerns, with the unchanged behaviour beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

// A settings file naming the logs and the output folder of `dir`, with the
// group files users.ini and ip.ini beside it.
void writeSettings(const TempFolder& dir, const std::string& report = "") {
  writeFile(dir.file("ornix.ini"), "[global]\nLogDirectory=" + dir.path() +
                                       "\nerrors=errors.log\noutputDirectory=" + dir.path() +
                                       "out/\n[report]\nbegin=01.05.2015\nend=31.05.2015\n"
                                       "dial=0\nmail=0\nurl=1\n" +
                                       report);
  writeFile(dir.file("users.ini"), "[Staff]\nanna=Anna\n[Others]\n");
  writeFile(dir.file("ip.ini"), "[Office]\n10.0.0.1=Desk\n[Others]\n");
}

std::string line(const std::string& client, const std::string& login, const std::string& stamp,
                 const std::string& request, const std::string& bytes) {
  return client + " - " + login + " [" + stamp + " +0200] \"" + request + " HTTP/1.1\" 200 " +
         bytes + "\n";
}

// The site rows of a detail page: the text between each row's site and its
// byte figure, as "site=figure" lines.
std::string siteFigures(const std::string& page) {
  std::string rows;
  const std::string siteStart = "&nbsp;  ";
  const std::string figureStart = "<p align=\"right\">&nbsp;";
  for (size_t at = page.find(figureStart); at != std::string::npos;
       at = page.find(figureStart, at + 1)) {
    const size_t site = page.rfind(siteStart, at);
    const size_t siteEnd = page.find(" &nbsp;", site + siteStart.size());
    const size_t figureEnd = page.find(" &nbsp;", at + figureStart.size());
    if (site == std::string::npos || siteEnd > at || figureEnd == std::string::npos) continue;
    std::string figure = page.substr(at + figureStart.size(), figureEnd - at - figureStart.size());
    figure.erase(0, figure.find_first_not_of(' '));
    rows += page.substr(site + siteStart.size(), siteEnd - site - siteStart.size()) + "=" +
            figure + "\n";
  }
  return rows;
}

// Site byte counts: the sum of every GET of the site, not the first one's.
TEST(TrustE2eTest, ASiteShowsTheBytesOfAllItsRequests) {
  TempFolder dir;
  writeSettings(dir);
  writeFile(dir.file("http.log"),
            line("10.0.0.1", "anna", "18/May/2015:10:00:00", "GET http://video/a", "10240") +
                line("10.0.0.1", "anna", "18/May/2015:10:00:01", "GET http://news/a", "2048") +
                line("10.0.0.1", "anna", "18/May/2015:10:00:02", "GET http://video/b", "20480") +
                line("10.0.0.1", "anna", "18/May/2015:10:00:03", "POST http://video/c", "9999") +
                line("10.0.0.1", "anna", "18/May/2015:10:00:04", "GET http://video/d", "1024"));
  const RunResult r = runOrnix({"ini=" + dir.file("ornix.ini"), "html"}, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  // Three GETs of the video site (the POST files none); the news site, seen
  // once, as it always was.
  EXPECT_EQ("http://video/=31 kb\nhttp://news/=2 kb\n", siteFigures(readFile(dir.file("out/anna.htm"))));
  EXPECT_EQ(siteFigures(readFile(dir.file("out/anna.htm"))),
            siteFigures(readFile(dir.file("out/10.0.0.1.htm"))));
}

// The sample data: frank's three requests to the video site.
TEST(TrustE2eTest, TheSampleReportSumsFranksVideoSite) {
  TempFolder dir;
  const RunResult r =
      runOrnix({"ini=" + sourcePath("examples/ornix.ini"), "error=" + dir.file("errors.log"), "full",
                "html", "outdir=" + dir.path()},
               sourcePath("examples"));
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos,
            siteFigures(readFile(dir.file("frank.htm"))).find("http://www.video.example/=66 560 kb\n"));
}

// Filters compare without regard to case: words come lowered, the log
// keeps its case. IPv6 clients stay whole, each a row of its own.
TEST(TrustE2eTest, FiltersIgnoreCaseAndIpv6ClientsStayWhole) {
  TempFolder dir;
  writeSettings(dir);
  const std::string v6a = "2001:0db8:85a3:0000:0000:8a2e:0370:7334";
  const std::string v6b = "2001:0db8:85a3:0000:0000:8a2e:0370:7335";
  writeFile(dir.file("http.log"),
            line("10.0.0.1", "Anna", "18/May/2015:10:00:00", "GET http://a/", "1024") +
                line("192.168.100.200", "boris", "18/May/2015:10:00:01", "GET http://b/", "2048") +
                line(v6a, "boris", "18/May/2015:10:00:02", "GET http://c/", "4096") +
                line(v6b, "boris", "18/May/2015:10:00:03", "GET http://c/", "8192"));
  const auto run = [&](const std::vector<std::string>& words) {
    std::vector<std::string> all = {"ini=" + dir.file("ornix.ini")};
    all.insert(all.end(), words.begin(), words.end());
    const RunResult r = runOrnix(all, dir.path());
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    return r.out;
  };
  // login=Anna arrives as "anna" and still finds the log's Anna; so does a
  // lower-case login.
  for (const char* word : {"login=Anna", "login=anna"}) {
    const std::string out = run({word});
    EXPECT_NE(std::string::npos, out.find("            anna          1 kb")) << word;
    EXPECT_EQ(std::string::npos, out.find("boris")) << word;
  }
  const std::string all = run({});
  EXPECT_NE(std::string::npos, all.find(v6a + "          4 kb")) << all;
  EXPECT_NE(std::string::npos, all.find(v6b + "          8 kb")) << all;
  EXPECT_NE(std::string::npos, all.find(" 192.168.100.200          2 kb"));  // as it always was
  const std::string one = run({"ip=" + v6b});
  EXPECT_NE(std::string::npos, one.find(v6b + "          8 kb"));
  EXPECT_EQ(std::string::npos, one.find(v6a));
}

// Misspelt words and values: still ignored, but said so.
TEST(TrustE2eTest, UnknownWordsAndValuesAreWarnedAbout) {
  struct Case {
    const char* settings;  // [report] lines of the settings file
    std::vector<std::string> words;
    std::string err;  // with FILE for the settings file's path
  };
  const Case kCases[] = {
      {"", {"bgein=19.05.2015", "default"}, "Warning: unknown word \"bgein=19.05.2015\" ignored\n"},
      {"", {"fromat=html", "Text"}, "Warning: unknown word \"fromat=html\" ignored\n"},
      {"format=HTML\nsortOrder=Name\n", {},
       "Warning: FILE: value \"HTML\" of key format not recognised, ignored\n"
       "Warning: FILE: value \"Name\" of key sortOrder not recognised, ignored\n"},
      {"format=text\nsortOrder=name\nformat=Html\n", {"default", "text"}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.settings);
    TempFolder dir;
    writeSettings(dir, c.settings);
    writeFile(dir.file("http.log"), "");
    std::vector<std::string> words = {"ini=" + dir.file("ornix.ini")};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const RunResult r = runOrnix(words, dir.path());
    EXPECT_EQ(0, r.status);
    std::string err = c.err;
    for (size_t at; (at = err.find("FILE")) != std::string::npos;) {
      err.replace(at, 4, asWordPath(dir.file("ornix.ini")));  // the path of the ini word
    }
    EXPECT_EQ(err, r.err);
    EXPECT_NE(std::string::npos, r.out.find("Summary proxy traffic"));  // written all the same
  }
}

// The output folder: made when missing, parents too; a value without its
// final separator is a folder all the same.
TEST(TrustE2eTest, TheOutputFolderIsMadeAndEndsWithASeparator) {
  for (const std::string folder : {"reports/2015/05/", "reports/h3"}) {
    SCOPED_TRACE(folder);
    TempFolder dir;
    writeSettings(dir);
    writeFile(dir.file("http.log"),
              line("10.0.0.1", "anna", "18/May/2015:10:00:00", "GET http://video/a", "10240"));
    const RunResult r =
        runOrnix({"ini=" + dir.file("ornix.ini"), "html", "outdir=" + dir.file(folder)}, dir.path());
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    const std::string made = dir.file(folder.back() == '/' ? folder : folder + "/");
    for (const char* page : {"report.htm", "anna.htm", "10.0.0.1.htm", "Staff.htm"}) {
      EXPECT_TRUE(fileExists(made + page)) << page;
    }
    EXPECT_FALSE(fileExists(dir.file("reports/h3report.htm")));
  }
}

// An output folder that cannot be made: one message, no page tried.
TEST(TrustE2eTest, AnOutputFolderThatCannotBeMadeFailsTheRunAtOnce) {
  TempFolder dir;
  writeSettings(dir);
  writeFile(dir.file("http.log"),
            line("10.0.0.1", "anna", "18/May/2015:10:00:00", "GET http://video/a", "10240"));
  writeFile(dir.file("file"), "");
  for (const char* folder : {"file/", "file/below/"}) {
    SCOPED_TRACE(folder);
    const RunResult r =
        runOrnix({"ini=" + dir.file("ornix.ini"), "html", "outdir=" + dir.file(folder)}, dir.path());
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Error: cannot create " + asWordPath(dir.file(folder)) + ": Not a directory\n", r.err);
    EXPECT_EQ("", r.out);
  }
}

// A bad line is copied to the error log as the log has it, to be found
// there with grep.
TEST(TrustE2eTest, TheErrorLogCopiesABadLineAsTheLogHasIt) {
  TempFolder dir;
  writeSettings(dir);
  const std::string bad =
      "10.0.0.1 - anna [2015-05-18T10:00:00Z] \"GET http://a/ HTTP/1.1\" 200 5";
  writeFile(dir.file("http.log"),
            line("10.0.0.1", "anna", "18/May/2015:10:00:00", "GET http://a/", "1024") + bad + "\n");
  const RunResult r = runOrnix({"ini=" + dir.file("ornix.ini")}, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("bad data in " + dir.file("http.log") + ":" + bad + "\n\n",
            readFile(dir.file("errors.log")));
}

// A log that cannot be opened is a failure that standard error names; the
// report is still written, and counts it among the errors.
TEST(TrustE2eTest, ALogThatCannotBeOpenedFailsTheRun) {
  TempFolder dir;
  writeSettings(dir);
  std::filesystem::create_directory(dir.file("folder.log"));
  struct Case {
    std::string log;
    std::string reason;
  };
  const Case kCases[] = {
      {dir.file("missing.log"), "No such file or directory"},
      {dir.file("folder.log"), "Is a directory"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.log);
    const RunResult r = runOrnix({"ini=" + dir.file("ornix.ini"), "httplog=" + c.log}, dir.path());
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Error: cannot open " + asWordPath(c.log) + ": " + c.reason + "\n", r.err);
    EXPECT_NE(std::string::npos, r.out.find("errors detected 1\n"));
    EXPECT_EQ(asWordPath(c.log) + " open error!\n", readFile(dir.file("errors.log")));
  }
}

// A log that is no regular file (a pipe, standard input) is read to its
// end; fast positioning cannot search it, which standard error says once.
TEST(TrustE2eTest, ALogOnAPipeIsReadToItsEnd) {
  TempFolder dir;
  writeSettings(dir);
  std::string log;
  for (int day = 10; day < 20; ++day) {
    log += line("10.0.0.1", "anna", std::to_string(day) + "/May/2015:10:00:00", "GET http://a/",
                "1024");
  }
  writeFile(dir.file("http.log"), log);
  const std::string file = runOrnix({"ini=" + dir.file("ornix.ini")}, dir.path()).out;
  const std::string period = " \"begin=12.05.2015\" \"end=15.05.2015\"";
  const std::string filePeriod =
      runOrnix({"ini=" + dir.file("ornix.ini"), "begin=12.05.2015", "end=15.05.2015"}, dir.path()).out;
  struct Case {
    std::string command;
    const std::string& expected;
    std::string err;
    bool sameVolume;  // read whole, as the file without fast: the very same report
  };
  const std::string ornix = "\"" ORNIX_BINARY "\" ini=" + dir.file("ornix.ini");
  const std::string warning =
      " is not a regular file: fast positioning cannot search it, it is read whole\n";
  const Case kCases[] = {
      {"cat http.log | " + ornix + " httplog=/dev/stdin", file, "", true},
      {"cat http.log | " + ornix + " httplog=-", file, "", true},
      {"cat http.log | " + ornix + " httplog=- fast" + period, filePeriod, "Warning: -" + warning,
       true},
      // Standard input that is the file itself is searched as the file is.
      {ornix + " httplog=/dev/stdin fast < http.log" + period, filePeriod, "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    const RunResult r = runProgram("/bin/bash", {"-c", c.command}, dir.path());
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(c.err, r.err);
    // The same figures as the file's; only the volume read differs with fast.
    const auto figures = [](const std::string& report) {
      return report.substr(0, report.find("Processing"));
    };
    EXPECT_EQ(c.sameVolume ? c.expected : figures(c.expected), c.sameVolume ? r.out : figures(r.out));
  }
}

// A long scan shows its progress on a terminal, in one line that it clears
// at the end; the report itself is untouched. (A log fed slowly through a
// pipe makes a scan that lasts, without a large file.)
TEST(TrustE2eTest, ALongScanShowsItsProgressOnATerminal) {
  if (targetIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX test";
  TempFolder dir;
  writeSettings(dir);
  std::string log;
  for (int i = 0; i < 200; ++i) {
    log += line("10.0.0.1", "anna", "18/May/2015:10:00:00", "GET http://a/", "1024");
  }
  writeFile(dir.file("http.log"), log);
  const std::string ornix = "\"" ORNIX_BINARY "\" ini=" + dir.file("ornix.ini") + " httplog=-";
  const std::string slowly = "(head -c 300 http.log; sleep 1.6; tail -c +301 http.log)";
  // `script` gives the command a terminal, and passes on what it writes there.
  const RunResult r = runProgram(
      "/usr/bin/script",
      {"-qec", slowly + " | " + ornix + " >report.txt", "/dev/null"}, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("\rornix: reading -: ")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find(" MB/s")) << r.out;
  const std::string shown = r.out.substr(r.out.rfind("\rornix: reading"));
  const size_t width = shown.find('\r', 1) - 1;
  EXPECT_NE(std::string::npos, r.out.find("\r" + std::string(width, ' ') + "\r")) << r.out;
  const std::string report = readFile(dir.file("report.txt"));
  EXPECT_NE(std::string::npos, report.find("Summary proxy traffic"));
  EXPECT_EQ(std::string::npos, report.find("reading"));
}

// A report that cannot be written is a failure; a reader that stops
// reading (ornix | head) is not.
TEST(TrustE2eTest, AReportThatCannotBeWrittenFailsTheRun) {
  TempFolder dir;
  writeSettings(dir);
  std::string settings = readFile(dir.file("ornix.ini"));
  settings.replace(settings.find("url=1"), 5, "url=0");  // the HTML page to standard output
  writeFile(dir.file("ornix.ini"), settings);
  // Enough computers for a report larger than a pipe holds, so that a reader
  // who stops early leaves the writer facing a closed pipe.
  std::string log;
  for (int i = 0; i < 1000; ++i) {
    log += line("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250), "anna",
                "18/May/2015:10:00:00", "GET http://video/a", "10240");
  }
  writeFile(dir.file("http.log"), log);
  struct Case {
    const char* redirect;
    int status;
    const char* err;
  };
  constexpr Case kCases[] = {
      {"> /dev/full", 1, "Error: cannot write the report: No space left on device\n"},
      {"| head -c 10 > /dev/null", 0, ""},
      {"> /dev/null", 0, ""},
  };
  for (const Case& c : kCases) {
    for (const char* form : {"text", "html"}) {
      SCOPED_TRACE(std::string(c.redirect) + " " + form);
      const std::string command = "\"" ORNIX_BINARY "\" ini=" + dir.file("ornix.ini") + " " +
                                  form + " " + c.redirect + "; exit ${PIPESTATUS[0]}";
      const RunResult r = runProgram("/bin/bash", {"-c", command}, dir.path());
      EXPECT_EQ(c.status, r.status);
      EXPECT_EQ(c.err, r.err);
    }
  }
}

}  // namespace
}  // namespace ornix::e2e

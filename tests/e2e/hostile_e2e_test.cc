// The hostile-input table: whatever arrives (logs a crash, a full disk or a
// careless copy leaves, settings edited by hand, names chosen by anyone
// behind the proxy), the run ends, counts every good line, lists every bad
// one, and writes nothing but its report, its pages and its error log. Each
// row says what must hold afterwards. docs/reliability.md lists the table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

std::string httpLine(const std::string& login, const std::string& stamp, const std::string& bytes) {
  return "10.0.0.1 - " + login + " [" + stamp + " +0200] \"GET http://a/ HTTP/1.1\" 200 " + bytes +
         "\n";
}
const std::string kGood = httpLine("anna", "18/May/2015:10:00:00", "1024");

// One run over the row's logs and settings in a folder of its own.
struct Row {
  const char* name;
  std::function<void(TempFolder&)> prepare;  // writes http.log and what else the row needs
  std::vector<std::string> words;            // beside ini=, error=, outdir=
  int status;
  const char* out;       // in the report (text), or "" for no check
  const char* errorLog;  // in the error log, or "" for an empty one; nullptr: no check
  const char* err;       // on standard error, or "" for nothing
};

void settings(TempFolder& dir, const std::string& report = "") {
  writeFile(dir.file("ornix.ini"),
            "[global]\nLogDirectory=" + dir.path() +
                "\n[report]\nbegin=01.05.2015\nend=31.05.2015\ndial=0\nmail=0\nurl=1\n" + report);
  writeFile(dir.file("users.ini"), "[Staff]\nanna=Anna\n[Others]\n");
  writeFile(dir.file("ip.ini"), "[Office]\n10.0.0.1=Desk\n[Others]\n");
  writeFile(dir.file("mail.ini"), "");
}

// Every file the run leaves in the folder: only its outputs beside the inputs.
void expectOnlyOutputs(const TempFolder& dir, const std::vector<std::string>& inputs) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string name = entry.path().lexically_relative(dir.path()).generic_string();
    const bool known = name == "errors.log" || name == "out" || name.rfind("out/", 0) == 0 ||
                       std::find(inputs.begin(), inputs.end(), name) != inputs.end();
    EXPECT_TRUE(known) << "written outside the output folder: " << name;
  }
}

TEST(HostileE2eTest, TheRunEndsAndAccountsForEveryLine) {
  const std::string garbage = [] {
    std::string bytes;
    uint32_t x = 2015;
    for (int i = 0; i < 200000; ++i) {
      x = x * 1103515245 + 12345;
      bytes += static_cast<char>(x >> 24);
    }
    return bytes;
  }();
  const std::vector<Row> rows = {
      {"an empty log", [](TempFolder& d) { writeFile(d.file("http.log"), ""); }, {}, 0,
       "Processing 0 Mb", "", ""},
      {"a log of NUL bytes",
       [](TempFolder& d) { writeFile(d.file("http.log"), std::string(3 << 20, '\0')); }, {}, 0,
       "Processing 3 Mb", "", ""},
      {"random binary garbage between good lines",
       [&](TempFolder& d) { writeFile(d.file("http.log"), kGood + garbage + "\n" + kGood); }, {}, 0,
       "        2 kb", nullptr, ""},
      {"a line of 1 MB",
       [](TempFolder& d) {
         writeFile(d.file("http.log"),
                   kGood + "10.0.0.1 - anna [18/May/2015:10:00:01 +0200] \"GET http://" +
                       std::string(1 << 20, 'x') + " HTTP/1.1\" 200 7\n" + kGood);
       },
       {}, 0, "        2 kb", "", ""},
      {"a last line without a line break",
       [](TempFolder& d) { writeFile(d.file("http.log"), kGood + kGood.substr(0, kGood.size() - 1)); },
       {}, 0, "        2 kb", "", ""},
      {"a file that ends inside a timestamp",
       [](TempFolder& d) { writeFile(d.file("http.log"), kGood + "10.0.0.1 - anna [18/May/20"); },
       {}, 0, "errors detected 1", "bad data in ", ""},
      {"numbers far beyond their type",
       [](TempFolder& d) {
         writeFile(d.file("http.log"),
                   kGood + httpLine("anna", "18/May/2015:10:00:02", "1e400") +
                       httpLine("anna", "99999999999/May/2015:10:00:00", "5") +
                       httpLine("anna", "18/May/2015:10:00:03", "99999999999999999999999") +
                       httpLine("anna", "18/May/2015:10:00:04", "-2048"));
       },
       {}, 0, "errors detected 1", "bad data in ", ""},
      {"a log that is a folder",
       [](TempFolder& d) { std::filesystem::create_directory(d.file("http.log")); }, {}, 1,
       "errors detected 1", " open error!\n", "Is a directory"},
      {"an output folder that is a file",
       [](TempFolder& d) {
         writeFile(d.file("http.log"), kGood);
         writeFile(d.file("out"), "");
       },
       {"html"}, 1, "", "", "Error: cannot create "},
      {"dial and mail logs of garbage and huge numbers",
       [&](TempFolder& d) {
         writeFile(d.file("http.log"), kGood);
         writeFile(d.file("dial.log"),
                   "[18/May/2015:10:00:00] ISP disconnected, connection time 99999999999:1:1\n" +
                       garbage.substr(0, 5000) + "\n");
         writeFile(d.file("mail.log"),
                   "[18/May/2015:10:00:00] POP3 download: 2147483647 messages (1) from server "
                   "\"p\", with username \"u\", done\n"
                   "[18/May/2015:10:00:01] POP3 download: 1 messages (99999999999999999999999) "
                   "from server \"p\", with username \"u\", done\n" +
                       garbage.substr(5000, 5000) + "\n");
       },
       {"full"}, 0, "", "bad data in line 1 in ", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder dir;
    settings(dir);
    row.prepare(dir);
    std::vector<std::string> words = {"ini=" + dir.file("ornix.ini"), "error=" + dir.file("errors.log"),
                                      "outdir=" + dir.file("out/")};
    words.insert(words.end(), row.words.begin(), row.words.end());
    const RunResult r = runOrnix(words, dir.path());
    EXPECT_EQ(row.status, r.status);
    if (*row.out != '\0') {
      EXPECT_NE(std::string::npos, r.out.find(row.out)) << r.out;
    }
    const std::string errorLog = readFile(dir.file("errors.log"));
    if (row.errorLog != nullptr) {
      if (*row.errorLog == '\0') {
        EXPECT_EQ("", errorLog);
      } else {
        EXPECT_NE(std::string::npos, errorLog.find(row.errorLog)) << errorLog;
      }
    }
    if (*row.err == '\0') {
      EXPECT_EQ("", r.err);
    } else {
      EXPECT_NE(std::string::npos, r.err.find(row.err)) << r.err;
    }
    expectOnlyOutputs(dir, {"ornix.ini", "users.ini", "ip.ini", "mail.ini", "http.log", "dial.log", "mail.log",
                            "out"});
  }
}

// A log the run may not read: an open error, counted, named on standard
// error, exit status 1, and the other logs still read. Root reads every
// file, so as root the program runs as the unprivileged user instead.
TEST(HostileE2eTest, ALogWithoutReadPermissionIsAnOpenError) {
  if (targetIsWindows()) GTEST_SKIP() << "POSIX permissions";
  const bool root = geteuid() == 0;
  if (root && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "root without setpriv";
  TempFolder dir;
  settings(dir);
  writeFile(dir.file("http.log"), kGood);
  chmod(dir.path().c_str(), 0777);
  for (const char* name : {"ornix.ini", "users.ini", "ip.ini", "mail.ini"}) {
    chmod(dir.file(name).c_str(), 0644);
  }
  chmod(dir.file("http.log").c_str(), 0);
  std::vector<std::string> words = {"ini=" + dir.file("ornix.ini"),
                                    "error=" + dir.file("errors.log")};
  const RunResult r =
      root ? runProgram("/usr/bin/setpriv",
                        [&] {
                          std::vector<std::string> all = {"--reuid=65534", "--regid=65534",
                                                          "--clear-groups", ORNIX_BINARY};
                          all.insert(all.end(), words.begin(), words.end());
                          return all;
                        }(),
                        dir.path(), {"TZ=UTC", "LC_ALL=C"})
           : runOrnix(words, dir.path());
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Error: cannot open " + dir.file("http.log") + ": Permission denied\n", r.err);
  EXPECT_EQ(dir.file("http.log") + " open error!\n", readFile(dir.file("errors.log")));
  EXPECT_NE(std::string::npos, r.out.find("errors detected 1")) << r.out;
}

// Settings files as a careless hand or a broken disk leaves them: the run
// goes on with what it can read.
TEST(HostileE2eTest, BrokenSettingsFilesAreReadAsFarAsTheyGo) {
  std::string sections;
  for (int i = 0; i < 100000; ++i) sections += "[g" + std::to_string(i) + "]\nm" + std::to_string(i) + "=x\n";
  std::string binary;
  for (int i = 0; i < 65536; ++i) binary += static_cast<char>(i * 7919 % 251);
  const std::vector<std::pair<const char*, std::string>> kFiles = {
      {"binary garbage", binary},
      {"100,000 sections", sections},
      {"1 MB lines", "[report]\nkb=" + std::string(1 << 20, '9') + "\n" + std::string(1 << 20, '[') + "\n"},
      {"a missing ]", "[report\nkb=1000\n[global\nLogDirectory=/nowhere/\n"},
  };
  for (const auto& [name, text] : kFiles) {
    SCOPED_TRACE(name);
    TempFolder dir;
    settings(dir);
    writeFile(dir.file("http.log"), kGood);
    writeFile(dir.file("broken.ini"), text);
    writeFile(dir.file("ornix.ini"), readFile(dir.file("ornix.ini")) +
                                         "[inifiles]\nusers=broken.ini\nip=broken.ini\n");
    for (const char* ini : {"broken.ini", "ornix.ini"}) {
      const RunResult r = runOrnix({"ini=" + dir.file(ini), "httplog=" + dir.file("http.log"),
                                    "error=" + dir.file("errors.log"), "nodial"},
                                   dir.path());
      EXPECT_TRUE(r.status == 0 || r.status == 1) << ini << ": " << r.status;  // a mail log may be missing
      EXPECT_NE(std::string::npos, r.out.find("Summary proxy traffic")) << ini;
    }
  }
}

// Names that anyone behind the proxy can choose, and group names an
// administrator types: pages only inside the output folder, no script, no
// control byte on the terminal.
TEST(HostileE2eTest, HostileNamesStayInsideTheirPlaces) {
  TempFolder dir;
  settings(dir);
  // Windows devices too, also with the blanks it drops before an extension.
  writeFile(dir.file("users.ini"),
            "[../../escape]\nanna=<script>x</script>\n[con .x]\n[CONOUT$]\n[C:\\\\x]\n");
  writeFile(dir.file("http.log"),
            httpLine("../../../etc/passwd", "18/May/2015:10:00:00", "1") +
                httpLine("..\\\\..\\\\boot.ini", "18/May/2015:10:00:01", "1") +
                httpLine("<img src=x onerror=alert(1)>", "18/May/2015:10:00:02", "1") +
                httpLine("a\x1b]0;x\x07z", "18/May/2015:10:00:03", "1") +
                httpLine("/absolute/path", "18/May/2015:10:00:04", "1") + httpLine("..", "18/May/2015:10:00:05", "1"));
  for (const char* form : {"text", "html"}) {
    const RunResult r = runOrnix({"ini=" + dir.file("ornix.ini"), "error=" + dir.file("errors.log"),
                                  "outdir=" + dir.file("out/"), form},
                                 dir.path());
    EXPECT_EQ(0, r.status) << form;
    EXPECT_EQ(std::string::npos, r.out.find('\x1b')) << form;
    EXPECT_EQ("", r.err) << form;
  }
  expectOnlyOutputs(dir, {"ornix.ini", "users.ini", "ip.ini", "mail.ini", "http.log"});
  for (const auto& page : std::filesystem::directory_iterator(dir.file("out"))) {
    const std::string text = readFile(page.path().string());
    EXPECT_EQ(std::string::npos, text.find("<script")) << page.path();
    EXPECT_EQ(std::string::npos, text.find("<img")) << page.path();
  }
}

// Fast positioning on a log that is not in time order: the positions mean
// nothing then, as the usage text warns, but the run ends and reports.
TEST(HostileE2eTest, FastOnALogOutOfTimeOrderEndsAndReports) {
  TempFolder dir;
  settings(dir);
  std::string log;
  for (int i = 0; i < 3000; ++i) {
    const int day = 1 + (i * 7919) % 28;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/May/2015:10:00:00", day);
    log += httpLine("anna", stamp, "1");
  }
  writeFile(dir.file("http.log"), log);
  const RunResult r = runOrnix({"ini=" + dir.file("ornix.ini"), "error=" + dir.file("errors.log"),
                                "fast", "begin=10.05.2015", "end=12.05.2015"},
                               dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("Summary proxy traffic"));
}

// A sparse log of more than 4 GiB (what a preallocating writer leaves after
// a crash, or a careless copy): lines of 1 to 3 May at its start, of 20 to
// 22 May at its end, and a hole between. Fast positioning gives the figures
// of a full read for a period in either part, and beyond 4 GiB it still
// reads only the period. Each line of the first part is 1 kb, of the last 2.
TEST(HostileE2eTest, FastOnASparseLogOfMoreThanFourGigabytes) {
  if (targetIsWindows()) GTEST_SKIP() << "a sparse file is made the POSIX way";
  TempFolder dir;
  settings(dir);
  // 24 lines a day, on the hour, of `bytes` each.
  auto days = [](int first, const char* bytes) {
    std::string lines;
    for (int day = first; day < first + 3; ++day) {
      for (int hour = 0; hour < 24; ++hour) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%02d/May/2015:%02d:00:00", day, hour);
        lines += httpLine("anna", stamp, bytes);
      }
    }
    return lines;
  };
  const std::string log = dir.file("http.log");
  writeFile(log, days(1, "1024"));
  constexpr off_t kHoleEnd = (off_t{4} << 30) + (off_t{64} << 20);
  ASSERT_EQ(0, truncate(log.c_str(), kHoleEnd));
  {
    std::FILE* f = std::fopen(log.c_str(), "ab");
    ASSERT_NE(nullptr, f);
    const std::string last = days(20, "2048");
    std::fwrite(last.data(), 1, last.size(), f);
    std::fclose(f);
  }
  struct Period {
    const char* begin;
    const char* end;
    const char* anna;  // her row of the text report
    bool readsLittle;  // positioning found the period without reading the hole
  };
  for (const Period& p : {Period{"02.05.2015", "03.05.2015", "anna         25 kb", false},
                          Period{"21.05.2015", "22.05.2015", "anna         50 kb", true}}) {
    SCOPED_TRACE(p.begin);
    const RunResult r =
        runOrnix({"ini=" + dir.file("ornix.ini"), "error=" + dir.file("errors.log"), "fast",
                  std::string("begin=") + p.begin, std::string("end=") + p.end},
                 dir.path());
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, r.out.find(p.anna)) << r.out;
    EXPECT_EQ("", readFile(dir.file("errors.log")));
    EXPECT_EQ(p.readsLittle, r.out.find("Processing 4160") == std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace ornix::e2e

// genlogs and the program together: small generated sets (HTTP, dial and
// mail logs with their group files) read by the built program as
// ornix.ini sets them up, in full and with fast positioning, as a text
// report and as an HTML report with site lists. No line may be bad data,
// and the report's totals must be those genlogs says it wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_util.h"
#include "report/number_format.h"

namespace ornix::e2e {
namespace {

// The summary genlogs prints, "name: value" a line.
std::map<std::string, std::string> readSummary(const std::string& out) {
  std::map<std::string, std::string> values;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) values[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return values;
}

// The text report's message count cell, "[%6ld]".
std::string countCell(long count) {
  char cell[32];
  std::snprintf(cell, sizeof cell, "[%6ld]", count);
  return cell;
}

// The report line that starts with `start`; empty when there is none.
std::string lineStarting(const std::string& report, const std::string& start) {
  const size_t at = report.find("\n" + start);
  if (at == std::string::npos) return "";
  return report.substr(at + 1, report.find('\n', at + 1) - at - 1);
}

struct Variant {
  const char* name;
  std::vector<std::string> options;
  bool fractions;
};

TEST(GenlogsE2eTest, TheProgramReadsEveryLineAndReportsTheTotalsGenlogsWrote) {
  const Variant kVariants[] = {
      {"bursty", {}, false},
      {"uniform", {"--uniform"}, false},
      {"CR-LF and fractions", {"--crlf", "--fractions", "--seed=5"}, true},
  };
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    TempFolder dir;
    std::vector<std::string> args = {"--http-size=300K", "--clients=300",   "--logins=80",
                                     "--sites=2000",     "--dial-lines=60", "--mail-lines=80"};
    args.insert(args.end(), v.options.begin(), v.options.end());
    args.push_back("set");
    const RunResult gen = runProgram(GENLOGS_BINARY, args, dir.path());
    ASSERT_EQ(0, gen.status) << gen.err;
    std::map<std::string, std::string> s = readSummary(gen.out);
    const std::string set = dir.file("set/");
    ASSERT_EQ(set, s["folder"]);
    ASSERT_LT(2000, std::atol(s["http.log lines"].c_str()));
    EXPECT_EQ(std::to_string(std::filesystem::file_size(set + "http.log")), s["http.log bytes"]);
    EXPECT_EQ("60", s["dial.log lines"]);
    EXPECT_EQ("80", s["mail.log lines"]);

    auto number = [&s](const char* name) { return std::strtold(s[name].c_str(), nullptr); };
    // The proxy totals of the report take the mail received and relayed too.
    const long double received = number("http.log received bytes") + number("mail.log pop3 bytes") +
                                 number("mail.log smtp received bytes");
    const long double sent = number("http.log sent bytes") + number("mail.log relayed bytes");
    const std::string proxy =
        mbText(received, 1024) + " Mb    send " + mbText(sent, 1024) + " Mb\n";
    unsigned long long h = 0, m = 0, sec = 0;
    ASSERT_EQ(3,
              std::sscanf(s["dial.log connection time"].c_str(), "%llu:%llu:%llu", &h, &m, &sec));
    char dial[64];
    std::snprintf(dial, sizeof dial, "\n\nSummary dial time %02llu:%02llu:%02llu\n", h, m, sec);

    for (const char* scan : {"full", "fast"}) {
      SCOPED_TRACE(scan);
      const RunResult r = runOrnix({"ini=" + set + "ornix.ini", "full", scan}, dir.path());
      EXPECT_EQ(0, r.status);
      EXPECT_EQ("", r.err);
      // Fractional byte counts make the site lists note their whole-number
      // text; nothing else may be in the error log.
      const std::string errors = readFile(set + "errors.log");
      EXPECT_EQ(std::string::npos, errors.find("bad data")) << errors.substr(0, 2000);
      if (!v.fractions) {
        EXPECT_EQ("", errors);
      }
      EXPECT_EQ(std::string::npos, r.out.find("errors detected"));

      EXPECT_NE(std::string::npos, r.out.find("Summary proxy traffic: received " + proxy))
          << r.out.substr(r.out.find("Summary proxy"), 200);
      EXPECT_NE(std::string::npos, r.out.find(dial));
      const long pop3 = std::atol(s["mail.log pop3 messages"].c_str());
      const long smtp = std::atol(s["mail.log smtp received messages"].c_str());
      const long delivered = std::atol(s["mail.log delivered messages"].c_str());
      const std::string total = lineStarting(r.out, "Total ");
      const std::string mailKb = kbText(received - number("http.log received bytes"), 1024);
      EXPECT_NE(std::string::npos, total.find(mailKb + " kb ( ")) << total;
      EXPECT_NE(std::string::npos, total.find(countCell(pop3 + smtp) + "  "));
      EXPECT_TRUE(total.ends_with(countCell(delivered))) << total;
      const std::string smtpLine = lineStarting(r.out, "SMTP received ");
      EXPECT_NE(std::string::npos,
                smtpLine.find(kbText(number("mail.log smtp received bytes"), 1024) + " kb"));
      EXPECT_NE(std::string::npos, smtpLine.find(countCell(smtp)));
      const std::string relay = lineStarting(r.out, "Send relay SMTP server ");
      EXPECT_NE(std::string::npos,
                relay.find(kbText(number("mail.log relayed bytes"), 1024) + " kb"));
      EXPECT_NE(std::string::npos,
                relay.find(countCell(std::atol(s["mail.log queued messages"].c_str()))));
    }

    // The HTML report with site lists, in the folder ornix.ini names.
    const RunResult html = runOrnix({"ini=" + set + "ornix.ini", "full", "html"}, dir.path());
    EXPECT_EQ(0, html.status);
    EXPECT_EQ("", html.err);
    EXPECT_EQ(std::string::npos, readFile(set + "errors.log").find("bad data"));
    const std::string page = readFile(set + "report/report.htm");
    EXPECT_NE(std::string::npos,
              page.find("Summary proxy traffic: received " + mbText(received, 1024) + " Mb  send " +
                        mbText(sent, 1024) + " Mb"));
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(set + "report")) {
      pages += entry.path().extension() == ".htm";
    }
    // A page per group, computer and user seen: far more than the groups.
    EXPECT_LT(40, pages);
  }
}

// A set without a dial log, written over a full one: the old dial log goes,
// and ornix.ini (read without "full") reads the two logs the set has.
TEST(GenlogsE2eTest, ALogLeftOutIsLeftOutOfTheSettings) {
  TempFolder dir;
  ASSERT_EQ(0, runProgram(GENLOGS_BINARY, {"--http-size=20K", "set"}, dir.path()).status);
  ASSERT_TRUE(fileExists(dir.file("set/dial.log")));
  ASSERT_EQ(
      0,
      runProgram(GENLOGS_BINARY, {"--http-size=20K", "--dial-lines=0", "set"}, dir.path()).status);
  EXPECT_FALSE(fileExists(dir.file("set/dial.log")));
  const RunResult r = runOrnix({"ini=" + dir.file("set/ornix.ini")}, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", readFile(dir.file("set/errors.log")));
  EXPECT_EQ(std::string::npos, r.out.find("Dial statistic"));
  EXPECT_NE(std::string::npos, r.out.find("Mail POP3 Statistic"));
  EXPECT_NE(std::string::npos, r.out.find("Summary proxy traffic"));
}

TEST(GenlogsE2eTest, HelpBadOptionsAndAFolderThatCannotBeMade) {
  TempFolder dir;
  const RunResult help = runProgram(GENLOGS_BINARY, {"--help"}, dir.path());
  EXPECT_EQ(0, help.status);
  EXPECT_TRUE(help.out.starts_with("Usage: genlogs [options] FOLDER\n"));
  EXPECT_NE(std::string::npos, help.out.find("--http-size=SIZE"));

  const RunResult bad = runProgram(GENLOGS_BINARY, {"--http-size=1.5G", "set"}, dir.path());
  EXPECT_EQ(2, bad.status);
  EXPECT_EQ("genlogs: bad value for --http-size: 1.5G (see genlogs --help)\n", bad.err);
  EXPECT_FALSE(fileExists(dir.file("set")));

  writeFile(dir.file("plain"), "a file, not a folder\n");
  const RunResult blocked = runProgram(GENLOGS_BINARY, {"plain/set"}, dir.path());
  EXPECT_EQ(1, blocked.status);
  EXPECT_EQ("genlogs: cannot make the folder plain/set\n", blocked.err);
}

}  // namespace
}  // namespace ornix::e2e

// The dial and mail readers seen from outside: what the built program writes
// to the error log for their logs, in the order the readers run (mail, then
// dial).
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

RunResult runOnLogs(const TempFolder& dir, const std::string& mailLog, const std::string& dialLog) {
  writeFile(dir.file("http.log"), "");
  return runOrnix({"ini=none.ini", "full", "httplog=" + dir.file("http.log"),
                   "maillog=" + mailLog, "diallog=" + dialLog, "error=" + dir.file("errors.log")},
                  dir.path());
}

TEST(DialMailE2eTest, BadLinesOfBothLogsInTheErrorLog) {
  TempFolder dir;
  writeFile(dir.file("Mail.log"),
            "[05/Nov/2002:10:00:00] SMTP Server: message (512 bytes) received from <x@y.org>\r\n"
            "[05/Nov/2002:10:00:01] SMTP Server: message (many bytes) received from <x@y.org>\r\n");
  writeFile(dir.file("Dial.log"),
            "[05/Nov/2002:20:00:00] ISP disconnected, connection time 0:40:30\n"
            "[05/Nov/2002:21:00:00] ISP disconnected, connection time 0:40\n");
  const RunResult r = runOnLogs(dir, dir.file("Mail.log"), dir.file("Dial.log"));
  EXPECT_EQ(0, r.status);
  // The paths as the words gave them (on Windows lowered).
  EXPECT_EQ("bad data in line 2 in " + asWordPath(dir.file("Mail.log")) +
                ":\n"
                "[05/Nov/2002:10:00:01] SMTP Server: message (many bytes) received from <x@y.org>\n"
                "\n"
                "bad data in line 2 in " +
                asWordPath(dir.file("Dial.log")) + "\n",
            readFile(dir.file("errors.log")));
}

// A log that cannot be opened: the error log says so as ever, standard error
// names it with the reason, and the run fails; the report is still written.
TEST(DialMailE2eTest, LogsThatCannotBeOpened) {
  TempFolder dir;
  const RunResult r = runOnLogs(dir, dir.file("no-mail.log"), dir.file("no-dial.log"));
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos,
            r.err.find("Error: cannot open " + asWordPath(dir.file("no-mail.log")) +
                       ": No such file or directory\nError: cannot open " +
                       asWordPath(dir.file("no-dial.log")) + ": No such file or directory\n"))
      << r.err;
  EXPECT_NE(std::string::npos, r.out.find("errors detected 2"));
  EXPECT_EQ(asWordPath(dir.file("no-mail.log")) + " open error!\n" +
                asWordPath(dir.file("no-dial.log")) + " open error!\n",
            readFile(dir.file("errors.log")));
}

}  // namespace
}  // namespace ornix::e2e

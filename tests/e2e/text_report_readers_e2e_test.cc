// Whole text reports of the built program on small fixture logs: the HTTP and
// dial logs of an office with aliases, and a mail log alone. They need the
// settings, HTTP, dial and mail readers.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

std::string fixture(const std::string& scenario, const std::string& name) {
  return sourcePath("tests/fixtures/text/" + scenario + "/" + name);
}

// Groups with members sorted by traffic and shown by alias, a placeholder
// that never appears, clients that no section names in the last group, a
// group of one sender, a line outside the period, a bad line and a dial
// connection whose parts carry (1:59:125 prints 02:01:05).
TEST(TextReportReadersE2eTest, OfficeWithHttpAndDialLogs) {
  TempFolder dir;
  const RunResult r =
      runOrnix({"ini=" + fixture("office", "ornix.ini"), "httplog=" + fixture("office", "http.log"),
                "diallog=" + fixture("office", "dial.log"), "error=" + dir.file("errors.log")},
               dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(readFile(fixture("office", "expected.txt")), r.out);
}

// The mail log alone with every record shown: mail blocks only, a group
// without members, a POP3 account mapped to its mailbox and one that is not,
// senders mapped through the mailbox groups, and no computer groups.
TEST(TextReportReadersE2eTest, MailLogAloneWithShownull) {
  TempFolder dir;
  const RunResult r =
      runOrnix({"ini=" + fixture("mail", "ornix.ini"), "maillog=" + fixture("mail", "mail.log"),
                "error=" + dir.file("errors.log")},
               dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(readFile(fixture("mail", "expected.txt")), r.out);
}

}  // namespace
}  // namespace ornix::e2e

// The text report of the built program, seen from outside: a run without a
// settings file and without logs, compared with its expected report.
#include <gtest/gtest.h>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

// No settings file: the server name is empty, the period is the built-in one,
// there are no groups; the filter words are shown, the login lower-cased.
TEST(TextReportE2eTest, RunWithoutSettingsFile) {
  TempFolder dir;
  writeFile(dir.file("none.log"), "");  // an empty HTTP log
  const RunResult r = runOrnix({"ini=" + dir.file("none.ini"), "error=" + dir.file("errors.log"),
                                "httplog=" + dir.file("none.log"), "ip=10.0.0.5", "login=Admin"},
                               dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(readFile(sourcePath("tests/fixtures/text/nosettings/expected.txt")), r.out);
}

}  // namespace
}  // namespace ornix::e2e

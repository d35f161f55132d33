// The settings files seen from outside: the messages for missing files on
// standard error, and the sample settings of examples/.
#include <gtest/gtest.h>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

TEST(SettingsE2eTest, AMissingSettingsFileIsNamedOnStandardError) {
  TempFolder dir;
  writeFile(dir.file("none.log"), "");  // an empty HTTP log
  const RunResult r = runOrnix({"ini=other.ini", "error=errors.log", "httplog=none.log"},
                               dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Error: file other.ini not found! All options set default.\n\n", r.err);
}

TEST(SettingsE2eTest, SettingsBesideTheGroupFilesTheyName) {
  TempFolder dir;
  writeFile(dir.file("ornix.ini"),
            "[global]\nLogDirectory=" + dir.path() + "\nerrors=" + dir.file("from-ini.log") +
                "\n[report]\nmail=0\ndial=0\n");
  writeFile(dir.file("users.ini"), "[Office]\nanna=Anna\n");
  writeFile(dir.file("http.log"), "");
  const RunResult r = runOrnix({"ini=" + dir.file("ornix.ini")}, dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Error: file ip.ini not found! All users options ignored.\n\n", r.err);
  EXPECT_TRUE(fileExists(dir.file("from-ini.log")));
}

// Run from its own folder, as it says, the sample finds every file it names.
TEST(SettingsE2eTest, TheSampleSettingsNameFilesThatExist) {
  TempFolder dir;
  const RunResult r = runOrnix(
      {"ini=./ornix.ini", "error=" + dir.file("errors.log"), "full"}, sourcePath("examples"));
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);  // the settings file, every group file and every log were found
}

}  // namespace
}  // namespace ornix::e2e

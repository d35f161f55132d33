// The settings files seen from outside: the messages for missing files on
// standard error, and the sample settings of examples/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// Folder names beyond ASCII, in the settings file and in the words: a
// settings file holds them in the code page of file names (UTF-8 here; the
// ANSI code page on Windows), words arrive as typed, and the error log names
// each path as it was given. The report is the one of an ASCII folder, and
// the HTML pages go to a folder made below it.
TEST(SettingsE2eTest, FileNamesBeyondAscii) {
  TempFolder dir;
  const auto runIn = [&dir](const std::string& folderName) {
    const std::string folder = dir.file(folderName + "/");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    writeFile(folder + "ornix.ini", "[global]\nLogDirectory=" + inFileNameCodePage(folder) +
                                        "\n[report]\nbegin=01.05.2002\nlogin=*\nalias=1\n");
    writeFile(folder + "users.ini", "[Office]\nanna=Anna\n");
    writeFile(folder + "mail.ini", "[anna]\n1=anna@office.example\n");
    writeFile(folder + "ip.ini", "[LAN]\n10.0.0.7=Front desk\n");
    writeFile(
        folder + "http.log",
        "10.0.0.7 - anna [02/May/2002:09:00:00 +0200] \"GET http://srv/a HTTP/1.0\" 200 5000\n");
    return runOrnix({"ini=" + folder + "ornix.ini", "maillog=" + folder + "none.log",
                     "error=" + folder + "errors.log", "full"},
                    dir.path());
  };
  const RunResult ascii = runIn("plain");
  const std::string folder = dir.file("Caf\xC3\xA9 \xC3\xBC/");  // "Café ü/" in UTF-8
  const RunResult beyond = runIn("Caf\xC3\xA9 \xC3\xBC");
  // The settings file and the group files were found; the two logs that are
  // not there are named as the words and the settings file give them.
  EXPECT_EQ(1, beyond.status);
  EXPECT_EQ("Error: cannot open " + asWordPath(folder + "none.log") +
                ": No such file or directory\nError: cannot open " + inFileNameCodePage(folder) +
                "dial.log: No such file or directory\n",
            beyond.err);
  EXPECT_NE(std::string::npos, beyond.out.find("Front desk")) << beyond.out;
  EXPECT_EQ(ascii.out, beyond.out);
  EXPECT_EQ(asWordPath(folder + "none.log") + " open error!\n" + inFileNameCodePage(folder) +
                "dial.log open error!\n",
            readFile(folder + "errors.log"));

  // The HTML pages go to a folder below it, made by the run.
  writeFile(folder + "dial.log", "");
  writeFile(folder + "mail.log", "");
  const RunResult html = runOrnix({"ini=" + folder + "ornix.ini", "error=" + folder + "errors.log",
                                   "html", "outdir=" + folder + "seiten/"},
                                  dir.path());
  EXPECT_EQ(0, html.status);
  EXPECT_EQ("", html.err);
  EXPECT_TRUE(fileExists(folder + "seiten/report.htm"));
  EXPECT_TRUE(fileExists(folder + "seiten/LAN.htm"));
}

}  // namespace
}  // namespace ornix::e2e

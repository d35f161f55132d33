// Helpers of the end-to-end tests: a temporary folder, file reading and
// writing, and running the built program with a fixed clock and locale.
#ifndef ORNIX_TESTS_E2E_E2E_UTIL_H_
#define ORNIX_TESTS_E2E_E2E_UTIL_H_

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace ornix::e2e {

// The tests' temporary folder.
using ornix::test_support::TempFolder;

struct RunResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Limits of the system's that a run is started under (0: none set).
struct RunLimits {
  // The processes and threads of the program's user at once (RLIMIT_NPROC),
  // a limit that holds for no program run by root: root runs it as a user
  // of its own (65431), which must then be able to read and write what it
  // does; a user that is not root finds its own processes counted too.
  int processes = 0;
  // The files the program may have open at once (RLIMIT_NOFILE).
  int openFiles = 0;
  // The bytes of the program's address space (RLIMIT_AS), and of a stack
  // (RLIMIT_STACK, which the C library gives each thread too).
  long long memory = 0;
  long long stack = 0;
};

// The moment the test runs pretend it is: 21 December 2026 (a Monday),
// 10:30:00 UTC, given to the program as SOURCE_DATE_EPOCH.
constexpr long long kFixedNow = 1797849000;

// Runs the built program with `args` in the folder `cwd`, with TZ=UTC,
// LC_ALL=C and the fixed clock, under `limits`. `extraEnv` entries
// ("NAME=value") are added.
// The program is the one built beside the tests, or the one the environment
// variable ORNIX_BINARY names (`make check-windows` names a launcher of
// ornix.exe under Wine there). On a Windows target every line end of the
// standard streams must be CR LF, and comes back as "\n".
RunResult runOrnix(const std::vector<std::string>& args, const std::string& cwd,
                   const std::vector<std::string>& extraEnv = {}, const RunLimits& limits = {});

// The program runOrnix runs: the one built beside the tests, or the one
// ORNIX_BINARY names.
std::string ornixProgram();

// Runs another built program, `binary` (a path), the same way, under
// `limits`; its standard streams come back as they are.
RunResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& cwd, const std::vector<std::string>& extraEnv = {},
                     const RunLimits& limits = {});

// True when the program under test is a Windows build: the environment sets
// ORNIX_TARGET=windows.
bool targetIsWindows();

// `path`, given as the value of a word, as the program names it in its
// messages: on Windows, whose file names ignore case, lowered (ASCII A-Z),
// and in the ANSI code page of the tests' Wine, Windows-1252, instead of
// UTF-8; elsewhere unchanged.
std::string asWordPath(const std::string& path);

// `utf8` as a file name in a settings file of the target: Windows-1252 on
// Windows (only characters of Latin-1 are converted), else unchanged.
std::string inFileNameCodePage(const std::string& utf8);

// The bytes of the file at `path`. On a Windows target, where the program
// writes text files in text mode, CR LF comes back as "\n".
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

// A line of the HTTP log: a GET of `site` by `client` and `login` on 18 May
// 2015 at 10:00, `bytes` received.
std::string httpLine(const std::string& client, const std::string& login, const std::string& site,
                     const std::string& bytes);

// The path of a file of the source tree, e.g. sourcePath("examples/http.log").
std::string sourcePath(const std::string& relative);

}  // namespace ornix::e2e

#endif  // ORNIX_TESTS_E2E_E2E_UTIL_H_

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

// The moment the test runs pretend it is: 21 December 2026 (a Monday),
// 10:30:00 UTC, given to the program as SOURCE_DATE_EPOCH.
constexpr long long kFixedNow = 1797849000;

// Runs the built program with `args` in the folder `cwd`, with TZ=UTC,
// LC_ALL=C and the fixed clock. `extraEnv` entries ("NAME=value") are added.
RunResult runOrnix(const std::vector<std::string>& args, const std::string& cwd,
                   const std::vector<std::string>& extraEnv = {});

// The same for another built program, `binary` (a path).
RunResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& cwd, const std::vector<std::string>& extraEnv = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

// The path of a file of the source tree, e.g. sourcePath("examples/http.log").
std::string sourcePath(const std::string& relative);

}  // namespace ornix::e2e

#endif  // ORNIX_TESTS_E2E_E2E_UTIL_H_

// genlogs: writes a realistic log set for benchmarks and tests. The
// command line is in options.h and docs/genlogs.md.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "genlogs/log_set.h"
#include "genlogs/options.h"

// Parses the words, writes the logs and prints their summary, each step only if the one before
// succeeded. Messages about mistakes go to stderr; the exit status is 2 for a bad command line and
// 1 for a failed write, as kUsage promises.
int main(int argc, char** argv) {
  using namespace ornix::genlogs;
  // The views point into argv, which lives until the program ends.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  GenOptions options;
  std::string error;
  switch (parseOptions(args, options, error)) {
    case ParseResult::kHelp:
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      return 0;
    case ParseResult::kError:
      std::fprintf(stderr, "genlogs: %s (see genlogs --help)\n", error.c_str());
      return 2;
    case ParseResult::kRun:
      break;
  }
  LogSetSummary summary;
  if (!writeLogSet(options, summary, error)) {
    std::fprintf(stderr, "genlogs: %s\n", error.c_str());
    return 1;
  }
  const std::string text = summaryText(options, summary);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

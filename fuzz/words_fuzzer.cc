// Fuzz target: the command-line words, split (splitWord) and applied
// (applyWords) as a run applies them: the first pass, and when it lets the
// run go on, the second pass after the settings file. The input is the
// words, one per line. Beside the sanitizers it checks that a word splits
// into a lower-case key without "=" and the lower-cased value as typed, and
// that a second pass never refuses what the first pass took (the run driver
// relies on that).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/date_time.h"
#include "fuzz/fuzz_support.h"
#include "run/words.h"
#include "settings/run_settings.h"

namespace ornix {
namespace {

using fuzz_support::fail;


bool isLowerCase(std::string_view text) {
  for (const char c : text) {
    if (c >= 'A' && c <= 'Z') return false;
  }
  return true;
}

void checkSplit(std::string_view typed) {
  const Word word = splitWord(typed);
  if (word.key.find('=') != std::string::npos || !isLowerCase(word.key) ||
      word.value != foldedText(word.rawValue) || !typed.ends_with(word.rawValue)) {
    fail("a word splits wrongly", typed);
  }
}

}  // namespace

void fuzz_support::fuzzOneInput(std::string_view bytes) {
  std::vector<std::string> words;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    words.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  for (const std::string& word : words) checkSplit(word);

  // Monday 21 December 2026.
  const Today today{static_cast<double>(encodeDate(2026, 12, 21)), 1, 21};
  RunSettings settings = builtInSettings(kCurrentYear);
  std::string out;
  const WordsResult first = applyWords(1, words, today, settings, out);
  if (first.outcome != WordsOutcome::kProceed || !settings.runSwitch) return;
  const WordsResult second = applyWords(2, words, today, settings, out);
  if (second.outcome != WordsOutcome::kProceed) {
    fail("the second pass refuses a word the first took", second.badWord);
  }
}

}  // namespace ornix

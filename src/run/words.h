// The command-line words: splitting a word into key and value (splitWord) and
// applying the word table to the run settings (applyWords), with the help
// words, --version and the period words. Owns the word table; the order of
// the passes belongs to the run driver.
#ifndef ORNIX_RUN_WORDS_H_
#define ORNIX_RUN_WORDS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/run_settings.h"

namespace ornix {

struct Word {
  std::string key;       // lower case, the text before the first "="
  std::string value;     // lower case, the text after it ("" without "=")
  std::string rawValue;  // the value as typed, for file names that keep case
};

// Lower-cases the word (ASCII letters) and splits it at its first "=".
Word splitWord(std::string_view word);

// The current local date, for the period words.
struct Today {
  double date = 0;     // today at 00:00:00 as a date-time
  int dayOfWeek = 1;   // 1 Monday .. 7 Sunday
  int dayOfMonth = 1;  // 1..31
};

enum class WordsOutcome {
  kProceed,  // every word applied
  kVersion,  // --version: the banner was written, the run ends now
  kInvalid,  // a begin, end or days value did not convert; see badWord
};

struct WordsResult {
  WordsOutcome outcome = WordsOutcome::kProceed;
  std::string badWord;     // the word as typed, for kInvalid
  const char* expected = nullptr;  // for kInvalid: what its value should look like
  // Pass 1: the words (as typed) that no rule knows, "default" left out.
  std::vector<std::string> unknownWords;
};

// Applies `words` in order to `settings` (pass 1 or 2). Pass 1 also knows
// the help words, which append the usage text to `out` and clear the run
// switch (--help appends the longer help), and --version, which appends the
// version and banner lines to `out` and stops. A bad begin, end or days
// value stops at that word. Unknown words change nothing; pass 1 lists
// them.
WordsResult applyWords(int pass, std::span<const std::string> words, const Today& today,
                       RunSettings& settings, std::string& out);

}  // namespace ornix

#endif  // ORNIX_RUN_WORDS_H_

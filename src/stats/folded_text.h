// ASCII lower-case folding, the comparison under every key of the store:
// logins, addresses, member names and sites match without regard to the
// case of A-Z. Owns the folding helpers and a transparent hash for indexes.
#ifndef ORNIX_STATS_FOLDED_TEXT_H_
#define ORNIX_STATS_FOLDED_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "run/text_words.h"

namespace ornix {

inline char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Folds A-Z in each of the eight bytes of a word (bytes of 128 and above
// stay as they are).
inline uint64_t foldWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  const uint64_t low7 = word & (kOnes * 0x7f);
  const uint64_t atLeastA = low7 + kOnes * (0x80 - 'A');      // high bit: >= 'A'
  const uint64_t aboveZ = low7 + kOnes * (0x80 - 'Z' - 1);    // high bit: > 'Z'
  const uint64_t upper = atLeastA & ~aboveZ & ~word & (kOnes * 0x80);
  return word | upper >> 2;  // 0x80 >> 2 is the case bit 0x20
}

// Folds `text` in place.
inline void foldInPlace(char* text, size_t size) {
  for (size_t i = 0; i < size; ++i) text[i] = foldAscii(text[i]);
}

// The folded copy of a text of at most N characters, on the stack, so that
// lookups allocate nothing. Folded a word at a time.
template <size_t N>
class FoldedCopy {
 public:
  explicit FoldedCopy(std::string_view text) {
    size_ = text.size() < N ? text.size() : N;
    size_t i = 0;
    for (; i + 8 <= size_; i += 8) storeWord(data_ + i, foldWord(loadWord(text.data() + i)));
    if (i < size_) storeWord(data_ + i, foldWord(loadPartialWord(text.data() + i, size_ - i)));
  }
  std::string_view view() const { return {data_, size_}; }

 private:
  size_t size_;
  char data_[(N + 7) / 8 * 8];  // whole words
};

}  // namespace ornix

#endif  // ORNIX_STATS_FOLDED_TEXT_H_

// ASCII lower-case folding, the comparison under every key of the store:
// logins, addresses, member names and sites match without regard to the
// case of A-Z. Owns the folding helpers and a transparent hash for indexes.
#ifndef ORNIX_STATS_FOLDED_TEXT_H_
#define ORNIX_STATS_FOLDED_TEXT_H_

#include <cstddef>
#include <string_view>

namespace ornix {

inline char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Folds `text` in place.
inline void foldInPlace(char* text, size_t size) {
  for (size_t i = 0; i < size; ++i) text[i] = foldAscii(text[i]);
}

// The folded copy of a text of at most N - 1 characters, on the stack, so
// that lookups allocate nothing.
template <size_t N>
class FoldedCopy {
 public:
  explicit FoldedCopy(std::string_view text) {
    size_ = text.size() < N ? text.size() : N;
    for (size_t i = 0; i < size_; ++i) data_[i] = foldAscii(text[i]);
  }
  std::string_view view() const { return {data_, size_}; }

 private:
  size_t size_;
  char data_[N] = {};  // zeroed only to keep the compiler's uninitialised-use check quiet
};

}  // namespace ornix

#endif  // ORNIX_STATS_FOLDED_TEXT_H_

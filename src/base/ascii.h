// ASCII character classes and lower-case folding. Folding is the comparison
// under every key of the program: logins, addresses, member names, sites,
// settings sections and keys match without regard to the case of A-Z; bytes
// of 128 and above are never changed. Owns these helpers only; the locale
// plays no part in any of them.
#ifndef ORNIX_BASE_ASCII_H_
#define ORNIX_BASE_ASCII_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_words.h"

namespace ornix {

constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The white space of the C locale's isspace: blank, \t, \n, \v, \f, \r.
constexpr bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

constexpr bool isAsciiLetter(char c) { return foldAscii(c) >= 'a' && foldAscii(c) <= 'z'; }

// The bytes a terminal acts on rather than shows: 0x00-0x1F and 0x7F.
constexpr bool isControlByte(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
}

// `text` as it may reach a terminal when it comes from outside (a log, a
// settings or group file, the command line): each control byte becomes
// "?", one character for one, so that a name can neither move the cursor
// nor retitle or reset the terminal, and columns keep their widths.
inline std::string printable(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    if (isControlByte(c)) c = '?';
  }
  return safe;
}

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

// `text` with A-Z lowered, as a new string (for the settings readers' keys).
inline std::string foldedText(std::string_view text) {
  std::string folded(text);
  foldInPlace(folded.data(), folded.size());
  return folded;
}

// Equal when compared without regard to ASCII letter case.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  }
  return true;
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

#endif  // ORNIX_BASE_ASCII_H_

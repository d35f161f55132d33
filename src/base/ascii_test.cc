#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace ornix {
namespace {

// Every byte value at every place of a word, among neighbours that could
// carry into it: the word fold is the byte fold of each byte.
TEST(FoldedTextTest, WordFoldIsTheByteFold) {
  for (int value = 0; value < 256; ++value) {
    for (int place = 0; place < 8; ++place) {
      for (const char neighbour : {'\0', 'Z', '@', '\x7f', '\xff', 'A'}) {
        std::string bytes(8, neighbour);
        bytes[place] = static_cast<char>(value);
        std::string expected = bytes;
        for (char& c : expected) c = foldAscii(c);
        const uint64_t folded = foldWord(loadWord(bytes.data()));
        ASSERT_EQ(expected, std::string(reinterpret_cast<const char*>(&folded), 8))
            << value << " at " << place;
      }
    }
  }
}

TEST(FoldedTextTest, CopyFoldsAndCutsToItsSize) {
  const std::string text = "AbC-XyZ 0123 [MIXED] case TEXT of some length";
  for (size_t n = 0; n <= text.size(); ++n) {
    SCOPED_TRACE(n);
    std::string expected = text.substr(0, n < 40 ? n : 40);
    foldInPlace(expected.data(), expected.size());
    EXPECT_EQ(expected, FoldedCopy<40>(text.substr(0, n)).view());
  }
}

// Each control byte stands as one "?"; every other byte, UTF-8 included,
// stays, so that a printed name keeps its width.
TEST(AsciiTest, PrintableReplacesEachControlByte) {
  struct Case {
    std::string_view text, printable;
  };
  constexpr Case kCases[] = {
      {"anna", "anna"},
      {"ev\x1b]0;pwned\x07\x1b" "c il", "ev?]0;pwned??c il"},
      {std::string_view("a\0b\x7f\x1f\r\n\t", 8), "a?b?????"},
      {"Stra\xc3\x9f" "e \x80\xff", "Stra\xc3\x9f" "e \x80\xff"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.printable, printable(c.text));
    EXPECT_EQ(c.text.size(), printable(c.text).size());
  }
}

}  // namespace
}  // namespace ornix

/*
 * Gathers text in one block-sized buffer and passes it to the file or string when room runs out,
 * on flush() or at destruction. The number writers work on plain pointers, so they can format
 * straight into memory from room().
 */
#include "genlogs/text_out.h"

#include <algorithm>

namespace ornix::genlogs {
namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

TextOut::TextOut(std::FILE* file, bool crlf) : file_(file), crlf_(crlf), buffer_(kBlock) {}

TextOut::TextOut(std::string* text, bool crlf) : text_(text), crlf_(crlf), buffer_(kBlock) {}

TextOut::~TextOut() { flush(); }

// Cuts the text into pieces of at most kBlock, the most room() can provide.
void TextOut::write(std::string_view text) {
  while (!text.empty()) {
    const size_t n = std::min(text.size(), kBlock);
    advance(writeText(room(n), text.substr(0, n)));
    text.remove_prefix(n);
  }
}

void TextOut::flush() {
  if (used_ == 0) return;
  if (text_ != nullptr) {
    text_->append(buffer_.data(), used_);
  } else if (std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
    // Stays set; later blocks are still tried.
    failed_ = true;
  }
  flushed_ += used_;
  used_ = 0;
}

// Fills digits from the right, two at a time: 1234 stores "34", then "12". Twenty digits hold the
// largest uint64_t.
char* writeDecimal(char* out, uint64_t value) {
  char digits[20];
  char* p = digits + sizeof digits;
  while (value >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * value, 2);
  } else {
    *--p = static_cast<char>('0' + value);
  }
  const size_t n = static_cast<size_t>(digits + sizeof digits - p);
  std::memcpy(out, p, n);
  return out + n;
}

// 4937 quarters are 1234 and one left over, giving "1234.25".
char* writeQuarters(char* out, uint64_t quarters) {
  out = writeDecimal(out, quarters / 4);
  constexpr std::string_view kFractions[4] = {"", ".25", ".5", ".75"};
  return writeText(out, kFractions[quarters % 4]);
}

std::string quartersText(uint64_t quarters) {
  char text[32];
  return std::string(text, writeQuarters(text, quarters));
}

}  // namespace ornix::genlogs

// TextOut: where the generator's text goes. It owns one large buffer that
// the writers format into directly and hands it on in big blocks, to a file
// (one fwrite per block) or to a string (benchmarks and tests). It also
// knows the line end of the run. It knows nothing of log formats.
#ifndef ORNIX_GENLOGS_TEXT_OUT_H_
#define ORNIX_GENLOGS_TEXT_OUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace ornix::genlogs {

class TextOut {
 public:
  // The bytes gathered before a block goes out.
  static constexpr size_t kBlock = size_t{1} << 20;

  // Blocks go to `file` (opened in binary mode; the caller closes it after
  // this object is gone) or are appended to `*text`; both outlive this.
  // `crlf` makes endLine() write CR-LF instead of LF.
  TextOut(std::FILE* file, bool crlf);
  TextOut(std::string* text, bool crlf);
  ~TextOut();  // flushes
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  // A pointer to at least `n` (<= kBlock) writable bytes at the end of the
  // text; write there, then hand the end to advance(). Valid until the next
  // call of any other member.
  char* room(size_t n) {
    if (buffer_.size() - used_ < n) flush();
    return buffer_.data() + used_;
  }
  // Takes the bytes written after room() up to `end`.
  void advance(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }

  void write(std::string_view text);
  // The line end: "\n", or "\r\n" with crlf.
  void endLine() { write(eol()); }
  std::string_view eol() const { return crlf_ ? std::string_view("\r\n") : std::string_view("\n"); }

  // Hands the buffered bytes on.
  void flush();
  // Bytes taken so far, buffered ones included.
  uint64_t size() const { return flushed_ + used_; }
  // True once a block could not be written to the file.
  bool failed() const { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  std::string* text_ = nullptr;
  bool crlf_;
  bool failed_ = false;
  std::vector<char> buffer_;
  size_t used_ = 0;
  uint64_t flushed_ = 0;
};

// Writes the decimal digits of `value` at `out`; returns the end.
char* writeDecimal(char* out, uint64_t value);

// Copies `text` to `out`; returns the end.
inline char* writeText(char* out, std::string_view text) {
  if (text.empty()) return out;  // an empty view may hold no pointer at all
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// A byte count kept in quarter bytes, so that the fractional counts of
// --fractions add up exactly: "1234", "1234.25", "1234.5" or "1234.75".
char* writeQuarters(char* out, uint64_t quarters);
std::string quartersText(uint64_t quarters);

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_TEXT_OUT_H_

// FixedText<N>: a text field of fixed capacity, the form of every text of the
// run settings and the statistics records. It owns its bytes inline (no heap),
// holds at most N - 1 characters and silently cuts longer values to that.
#ifndef ORNIX_RUN_FIXED_TEXT_H_
#define ORNIX_RUN_FIXED_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ornix {

// memmove for the short texts that most fields hold (a log line assigns a
// few per line): whole words, every load before the first store, so that
// overlapping ranges are fine. Longer texts go to memmove.
inline void moveShortText(char* to, const char* from, std::size_t n) {
  const auto load8 = [](const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  };
  const auto store8 = [](char* p, uint64_t word) { std::memcpy(p, &word, 8); };
  if (n > 32) {
    std::memmove(to, from, n);
  } else if (n >= 16) {
    const uint64_t a = load8(from), b = load8(from + 8);
    const uint64_t c = load8(from + n - 16), d = load8(from + n - 8);
    store8(to, a);
    store8(to + 8, b);
    store8(to + n - 16, c);
    store8(to + n - 8, d);
  } else if (n >= 8) {
    const uint64_t a = load8(from), b = load8(from + n - 8);
    store8(to, a);
    store8(to + n - 8, b);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n > 0) {
    const char a = from[0], b = from[n / 2], c = from[n - 1];
    to[0] = a;
    to[n / 2] = b;
    to[n - 1] = c;
  }
}

template <std::size_t N>
class FixedText {
  static_assert(N >= 1, "a field needs room for its terminator");

 public:
  static constexpr std::size_t kCapacity = N - 1;  // characters it can hold

  FixedText() { data_[0] = '\0'; }
  FixedText(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose

  // Stores the first kCapacity characters of `text`; the rest is dropped.
  // `text` may point into this field itself.
  void assign(std::string_view text) {
    size_ = text.size() < kCapacity ? text.size() : kCapacity;
    moveShortText(data_, text.data(), size_);
    data_[size_] = '\0';
  }
  FixedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  void clear() {
    size_ = 0;
    data_[0] = '\0';
  }

  std::string_view view() const { return {data_, size_}; }
  const char* c_str() const { return data_; }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // In-place access for the few writers that transform the text (the store's
  // lower-case folding); they keep the length unchanged.
  char* data() { return data_; }

  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::size_t size_ = 0;
  char data_[N];
};

}  // namespace ornix

#endif  // ORNIX_RUN_FIXED_TEXT_H_

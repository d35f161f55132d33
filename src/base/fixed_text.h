// FixedText<N>: a text field of fixed capacity, the form of every text of the
// run settings and the statistics records. It owns its bytes inline (no heap),
// holds at most N - 1 characters and silently cuts longer values to that.
#ifndef ORNIX_BASE_FIXED_TEXT_H_
#define ORNIX_BASE_FIXED_TEXT_H_

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "base/text_words.h"

namespace ornix {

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

#endif  // ORNIX_BASE_FIXED_TEXT_H_

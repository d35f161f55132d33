// TextHash: the hash of the readers' text-keyed indexes, transparent so
// that a std::string key is found with a std::string_view into a line or a
// stack buffer, without building a string per lookup.
#ifndef ORNIX_LOGS_TEXT_HASH_H_
#define ORNIX_LOGS_TEXT_HASH_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ornix {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// A map from texts to values, looked up by std::string_view.
template <typename Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace ornix

#endif  // ORNIX_LOGS_TEXT_HASH_H_

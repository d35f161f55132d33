/*
 * Turns the bytes of a registry export into account records in one forward pass. The bytes are
 * decoded into one owned string, then cut into trimmed lines that are views of it; the first line
 * must be a known header. A key line selects the current account or none, and value lines fill
 * that account until the next key line. The file source hands the bytes of its file to the same
 * parser.
 */
#include "settings/pop3_reg_file.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "base/ascii.h"
#include "settings/file_bytes.h"
#include "settings/line_text.h"

namespace ornix {

namespace {

constexpr std::string_view kUtf16Bom = "\xFF\xFE";
constexpr std::string_view kHeaders[] = {"REGEDIT4", "Windows Registry Editor Version 5.00"};
// The closing backslash belongs to the prefix, so neither the accounts key itself nor a sibling
// such as Pop3Old matches.
constexpr std::string_view kAccountsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\";

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16LE without its byte-order mark to UTF-8; a lone surrogate becomes
// U+FFFD and an odd last byte is dropped.
std::string utf16leToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto unitAt = [&](std::size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint32_t cp = unitAt(i);
    if (cp >= 0xD800 && cp < 0xE000) {
      const bool paired = cp < 0xDC00 && i + 3 < bytes.size() && unitAt(i + 2) >= 0xDC00 &&
                          unitAt(i + 2) < 0xE000;
      if (paired) {
        // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
        // Steps over the second half, which the loop would otherwise read as a lone surrogate.
        i += 2;
      } else {
        cp = 0xFFFD;
      }
    }
    appendUtf8(out, cp);
  }
  return out;
}

std::string decodeExport(std::string_view bytes) {
  if (bytes.starts_with(kUtf16Bom)) return utf16leToUtf8(bytes.substr(kUtf16Bom.size()));
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  return std::string(bytes);
}

// The subkey name when `path` names a key directly below the accounts key,
// else "".
std::string_view accountName(std::string_view path) {
  if (path.size() <= kAccountsKey.size() ||
      !equalsIgnoringCase(path.substr(0, kAccountsKey.size()), kAccountsKey)) {
    return {};
  }
  const std::string_view name = path.substr(kAccountsKey.size());
  // A further backslash means a deeper key, such as Account1\Filters, whose values must not reach
  // Account1.
  return name.find('\\') == std::string_view::npos ? name : std::string_view();
}

// Reads the quoted string at the start of `rest` ("\\" and "\"" are escapes)
// into `out` and drops it from `rest`. False when it is not closed.
bool consumeQuoted(std::string_view& rest, std::string& out) {
  out.clear();
  // Starts at 1 because the callers have checked that rest[0] is the opening quote.
  for (std::size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    // A backslash before any other character is kept as it stands.
    if (c == '\\' && i + 1 < rest.size() && (rest[i + 1] == '\\' || rest[i + 1] == '"')) {
      out += rest[++i];
    } else if (c == '"') {
      rest.remove_prefix(i + 1);
      return true;
    } else {
      out += c;
    }
  }
  return false;
}

// A line "name"="text" of a string value; other value types (dword:, hex:,
// a deletion "-") give false.
bool parseStringValue(std::string_view line, std::string& name, std::string& value) {
  if (!consumeQuoted(line, name)) return false;
  line = trimBlanks(line);
  if (line.empty() || line.front() != '=') return false;
  line = trimBlanks(line.substr(1));
  return !line.empty() && line.front() == '"' && consumeQuoted(line, value);
}

// The three names exclude each other, so value is moved from at most once; consumeQuoted clears it
// before it is filled again.
void setValue(pop3l& account, std::string_view name, std::string& value) {
  if (equalsIgnoringCase(name, "server")) account.server = std::move(value);
  if (equalsIgnoringCase(name, "user")) account.user = std::move(value);
  if (equalsIgnoringCase(name, "mbox")) account.mbox = std::move(value);
}

bool isKnownHeader(std::string_view line) {
  for (std::string_view header : kHeaders) {
    if (line == header) return true;
  }
  return false;
}

}  // namespace

std::vector<pop3l> parsePop3Export(std::string_view bytes) {
  const std::string decoded = decodeExport(bytes);
  std::string_view text = decoded;
  std::vector<pop3l> accounts;
  // Holds positions, not pointers, since a growing accounts may move its records.
  std::unordered_map<std::string, std::size_t> index;  // folded subkey -> accounts[i]
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t current = kNone;  // the account whose values follow
  std::string name;
  std::string value;
  bool first = true;
  while (!text.empty()) {
    const std::string_view line = takeLine(text);
    if (first) {
      if (!isKnownHeader(line)) return {};
      first = false;
    } else if (!line.empty() && line.front() == '[') {
      // The last bracket ends the path, so a name may contain one: [a]b] has close = 4 and gives
      // the 3 characters a]b.
      const std::size_t close = line.rfind(']');
      const std::string_view subkey =
          accountName(line.substr(1, close == std::string_view::npos ? line.size() : close - 1));
      // Reset before the test, so values below a key that is no account are dropped, not added to
      // the account before it.
      current = kNone;
      if (subkey.empty()) continue;
      // accounts.size() is the place a new record will take; a subkey seen before keeps its first
      // place and gathers the further values.
      const auto [it, added] = index.try_emplace(foldedText(subkey), accounts.size());
      if (added) accounts.emplace_back();
      current = it->second;
    } else if (current != kNone && !line.empty() && line.front() == '"' &&
               parseStringValue(line, name, value)) {
      // Reached only with a complete string value, so an unclosed text or another type leaves the
      // field as it was.
      setValue(accounts[current], name, value);
    }
  }
  return accounts;
}

std::vector<pop3l> Pop3RegFileSource::readAccounts() const {
  std::string bytes;
  if (readFileBytes(path_, bytes) != LoadStatus::kLoaded) return {};
  return parsePop3Export(bytes);
}

}  // namespace ornix

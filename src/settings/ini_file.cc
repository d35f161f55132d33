/*
 * Parses INI text once, in the constructor, into sections and keys kept in file order, with hash
 * maps from case-folded names to their positions. The other methods only read: find() backs the
 * three typed reads, while the two listing methods walk the vectors and stop at the name-list
 * limit. That limit does not affect find(), so a key too far down to be listed can still be read
 * by name.
 */
#include "settings/ini_file.h"

#include "base/ascii.h"
#include "base/date_time.h"
#include "base/whole_number.h"
#include "settings/line_text.h"

namespace ornix {

namespace {

std::string_view unquote(std::string_view value) {
  // The size check keeps a lone quote as it is. Only one pair goes: ""x"" becomes "x".
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Whether one more name still fits a name list of kMaxNameList bytes that
// already uses `used` bytes; counts the name's terminator, and the list's
// final byte is kept in reserve.
bool fitsNameList(std::size_t& used, std::size_t nameSize) {
  // The two ones are the terminator and the reserved byte: in an empty list a name of 16382 bytes
  // fits, one of 16383 does not.
  if (used + nameSize + 1 + 1 > IniFile::kMaxNameList) return false;
  used += nameSize + 1;
  return true;
}

}  // namespace

IniFile::IniFile(std::string_view text) {
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  // No section is open before the first header, nor inside a repeated one.
  Section* current = nullptr;
  while (!text.empty()) {
    const std::string_view line = takeLine(text);
    if (line.empty() || line.front() == ';') continue;

    const std::size_t close = line.rfind(']');
    if (line.front() == '[' && close != std::string_view::npos) {
      // The last ] of a line starting with [ is at position 1 or later, so the length cannot wrap.
      // For "[a]b] tail" close is 4 and the name is "a]b".
      const std::string_view name = line.substr(1, close - 1);
      const auto [it, added] = index_.try_emplace(foldedText(name), sections_.size());
      // A repeated header leaves current null, so its lines are skipped up to the next new
      // section. The old pointer is also dropped before sections_ grows and may move its elements.
      current = nullptr;
      if (added) current = &sections_.emplace_back(Section{std::string(name), {}, {}});
      continue;
    }

    const std::size_t equals = line.find('=');
    if (current == nullptr || equals == std::string_view::npos) continue;
    const std::string_view key = trimBlanks(line.substr(0, equals));
    if (key.empty()) continue;
    const auto [it, added] = current->index.try_emplace(foldedText(key), current->keys.size());
    if (!added) continue;
    // Trimming before unquoting keeps blanks inside the quotes; the cut comes last, so the quotes
    // do not count towards kMaxValue.
    const std::string_view value = unquote(trimBlanks(line.substr(equals + 1)));
    current->keys.push_back(IniEntry{std::string(key), std::string(value.substr(0, kMaxValue))});
  }
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
  // The index holds positions, not pointers, so it stays right when an IniFile is copied or moved.
  const auto it = index_.find(foldedText(name));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

std::vector<std::string> IniFile::sectionNames() const {
  std::vector<std::string> names;
  std::size_t used = 0;
  for (const Section& section : sections_) {
    if (section.name.empty()) continue;
    // Stops at the first name that does not fit, even if a later, shorter one would.
    if (!fitsNameList(used, section.name.size())) break;
    names.push_back(section.name);
  }
  return names;
}

std::vector<IniEntry> IniFile::entries(std::string_view section) const {
  std::vector<IniEntry> result;
  const Section* found = findSection(section);
  if (found == nullptr) return result;
  std::size_t used = 0;
  for (const IniEntry& entry : found->keys) {
    if (!fitsNameList(used, entry.key.size())) break;
    // Tested after the room is counted: a key with an empty value is left out but still uses
    // space.
    if (!entry.value.empty()) result.push_back(entry);
  }
  return result;
}

const std::string* IniFile::find(std::string_view section, std::string_view key) const {
  const Section* found = findSection(section);
  if (found == nullptr) return nullptr;
  const auto it = found->index.find(foldedText(key));
  return it == found->index.end() ? nullptr : &found->keys[it->second].value;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  const std::string* value = find(section, key);
  return value != nullptr ? *value : std::string(fallback);
}

int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                             int32_t fallback) const {
  const std::string* value = find(section, key);
  int32_t number = fallback;
  // The result is not looked at: a value that does not parse leaves number at the fallback.
  if (value != nullptr) parseWholeNumber(*value, number);
  return number;
}

double IniFile::readDateTime(std::string_view section, std::string_view key, int currentYear,
                             double fallback) const {
  const std::string* value = find(section, key);
  double result = fallback;
  if (value != nullptr) parseDateTime(*value, currentYear, result);
  return result;
}

LoadStatus loadIniFile(const std::string& path, IniFile& ini) {
  std::string bytes;
  const LoadStatus status = readFileBytes(path, bytes);
  // Assigned in both cases, so contents from an earlier load do not survive a failure.
  ini = status == LoadStatus::kLoaded ? IniFile(bytes) : IniFile();
  return status;
}

}  // namespace ornix

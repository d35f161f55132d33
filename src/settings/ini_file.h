// IniFile: one INI text (the main settings file or a group file) parsed the
// way the gateway's profile-file reader reads it. Owns the syntax rules and
// the typed reads (text, whole number, date-time); it knows no key names.
//
// Rules: lines are trimmed of blanks and tabs; ";" starts a comment line; a
// line "[name]" opens a section (the name ends at the last "]" of the line);
// "key=value" lines before the first section are ignored, and so are lines
// without "=" and lines with an empty key; the key is the text before the
// first "=", both key and value trimmed; one matching pair of
// enclosing double or single quotes is removed from the value; a value keeps
// at most 2047 characters. Sections and keys compare without regard to ASCII
// case, and the first occurrence counts: a second section of the same name is
// not read, a repeated key keeps its first value. CR-LF line ends and a UTF-8
// byte-order mark are tolerated.
#ifndef ORNIX_SETTINGS_INI_FILE_H_
#define ORNIX_SETTINGS_INI_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings/file_bytes.h"

namespace ornix {

struct IniEntry {
  std::string key;    // as first written
  std::string value;  // unquoted, at most kMaxValue characters
};

class IniFile {
 public:
  // A value read as text holds at most this many characters.
  static constexpr std::size_t kMaxValue = 2047;
  // The list of section names, and the list of keys of one section, each
  // name with a terminating byte plus one final byte, fit in this many bytes;
  // names past that are not listed.
  static constexpr std::size_t kMaxNameList = 16384;

  IniFile() = default;  // an empty file
  // Parses `text`; no input is an error, lines that fit no rule are skipped.
  explicit IniFile(std::string_view text);

  // The section names in file order, each once, as first written. A section
  // with an empty name is not listed.
  std::vector<std::string> sectionNames() const;

  // The entry list of `section`: its keys in order of first appearance, each
  // with its first value, leaving out the keys whose value is empty. Empty
  // for an absent section.
  std::vector<IniEntry> entries(std::string_view section) const;

  // The value of `key` in `section`, or nullptr when either is absent. The
  // pointer lives as long as this object.
  const std::string* find(std::string_view section, std::string_view key) const;

  // The value as text (possibly empty), or `fallback` when the key is absent.
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // The value as a whole number (decimal with optional sign, or hexadecimal
  // after "$" or "0x"), or `fallback` when it is absent, empty or malformed.
  int32_t readInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // The value as a date-time text (dates without a full year are read
  // relative to `currentYear`), or `fallback` when it is absent or does not
  // convert.
  double readDateTime(std::string_view section, std::string_view key, int currentYear,
                      double fallback) const;

 private:
  struct Section {
    std::string name;
    std::vector<IniEntry> keys;  // distinct keys, empty values included
    std::unordered_map<std::string, std::size_t> index;  // folded key -> keys[i]
  };

  const Section* findSection(std::string_view name) const;

  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> index_;  // folded name -> sections_[i]
};

// Reads and parses the file at `path` into `ini`. On kMissing and kUnreadable
// `ini` is left empty.
LoadStatus loadIniFile(const std::string& path, IniFile& ini);

}  // namespace ornix

#endif  // ORNIX_SETTINGS_INI_FILE_H_

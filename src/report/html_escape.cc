#include "report/html_escape.h"

#include <array>

#include "base/ascii.h"

namespace ornix {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Names that Windows opens as devices, whatever extension follows them.
bool isDeviceName(std::string_view base) {
  constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
  for (std::string_view word : kPlain) {
    if (equalsIgnoringCase(base, word)) return true;
  }
  if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
    return equalsIgnoringCase(base.substr(0, 3), "com") || equalsIgnoringCase(base.substr(0, 3), "lpt");
  }
  return false;
}

bool isFileNameSpecial(unsigned char c) {
  constexpr std::string_view kRefused = "/\\:*?\"<>|";
  return c < 0x20 || c == 0x7F || kRefused.find(static_cast<char>(c)) != std::string_view::npos;
}

// The characters that end a run of plain text, with what replaces them.
struct Entity {
  char c;
  std::string_view text;
};
constexpr std::array<Entity, 5> kEntities = {
    {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"}}};

bool isUnreserved(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    for (const Entity& entity : kEntities) {
      if (text[i] != entity.c) continue;
      out.append(text.substr(runStart, i - runStart));
      out.append(entity.text);
      runStart = i + 1;
      break;
    }
  }
  out.append(text.substr(runStart));
  return out;
}

std::string detailPageFileName(std::string_view name) {
  std::string file;
  file.reserve(name.size() + 5);
  const std::string_view base = name.substr(0, name.find('.'));
  if (name.empty() || isDeviceName(base) || equalsIgnoringCase(name, "report")) file += '_';
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool replace = isFileNameSpecial(static_cast<unsigned char>(c)) || (i == 0 && c == '.');
    file += replace ? '_' : c;
  }
  file += ".htm";
  return file;
}

std::string pageLink(std::string_view file) {
  std::string link;
  link.reserve(file.size());
  for (const char c : file) {
    if (isUnreserved(c)) {
      link += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      link += '%';
      link += kHexDigits[byte >> 4];
      link += kHexDigits[byte & 0x0F];
    }
  }
  return link;
}

bool isSafeSiteLink(std::string_view site) {
  // A browser drops tab, LF and CR anywhere before it parses, then trims C0
  // controls and blanks at both ends; only a scheme at the start is looked
  // for, so the trailing trim does not matter here.
  size_t i = 0;
  auto skipRemoved = [&site, &i] {
    while (i < site.size() && (site[i] == '\t' || site[i] == '\n' || site[i] == '\r')) ++i;
  };
  while (i < site.size() && static_cast<unsigned char>(site[i]) <= 0x20) ++i;
  std::string scheme;
  if (i == site.size() || !isAsciiLetter(site[i])) return true;
  for (;;) {
    skipRemoved();
    if (i == site.size()) return true;  // no ":": a relative reference
    const char c = site[i++];
    if (c == ':') break;
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return true;
    scheme += foldAscii(c);
  }
  return scheme == "http" || scheme == "https" || scheme == "ftp";
}

}  // namespace ornix

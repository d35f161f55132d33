#include "report/html_escape.h"

#include <array>

#include "base/ascii.h"

namespace ornix {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Names that Windows opens as devices, whatever extension follows them.
bool isDeviceName(std::string_view base) {
  // Windows drops the blanks that end the part before the extension: "con
  // .txt" is the console too.
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  constexpr std::array<std::string_view, 6> kPlain = {"con", "prn",    "aux",
                                                      "nul", "conin$", "conout$"};
  for (std::string_view word : kPlain) {
    if (equalsIgnoringCase(base, word)) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9; also with the superscript digits of
  // the ANSI code page's Latin-1 letters (COM¹ is COM1 to Windows).
  const auto port = [](char c) {
    return (c >= '1' && c <= '9') || c == '\xB9' || c == '\xB2' || c == '\xB3';
  };
  if (base.size() == 4 && port(base[3])) {
    return equalsIgnoringCase(base.substr(0, 3), "com") || equalsIgnoringCase(base.substr(0, 3), "lpt");
  }
  return false;
}

bool isFileNameSpecial(unsigned char c) {
  constexpr std::string_view kRefused = "/\\:*?\"<>|";
  return c < 0x20 || c == 0x7F || kRefused.find(static_cast<char>(c)) != std::string_view::npos;
}

// What replaces each byte that ends a run of plain text; empty for the
// others.
constexpr std::array<std::string_view, 256> kEntities = [] {
  std::array<std::string_view, 256> e{};
  e['&'] = "&amp;";
  e['<'] = "&lt;";
  e['>'] = "&gt;";
  e['"'] = "&quot;";
  e['\''] = "&#39;";
  return e;
}();

// Hands the escaped form of `text` to `put` as runs of plain text and
// entities, in one pass.
template <typename Put>
void escapeRuns(std::string_view text, Put put) {
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view entity = kEntities[static_cast<unsigned char>(text[i])];
    if (entity.empty()) continue;
    if (i > runStart) put(text.substr(runStart, i - runStart));
    put(entity);
    runStart = i + 1;
  }
  if (runStart < text.size()) put(text.substr(runStart));
}

bool isUnreserved(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendHtmlEscaped(out, text);
  return out;
}

void appendHtmlEscaped(std::string& out, std::string_view text) {
  escapeRuns(text, [&out](std::string_view piece) { out.append(piece); });
}

void writeHtmlEscaped(OutBuffer& out, std::string_view text) {
  escapeRuns(text.substr(0, text.find('\0')), [&out](std::string_view piece) { out.write(piece); });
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
  OutBuffer link;
  writePageLink(link, file);
  return link.text();
}

void writePageLink(OutBuffer& out, std::string_view file) {
  size_t runStart = 0;
  for (size_t i = 0; i < file.size(); ++i) {
    if (isUnreserved(file[i])) continue;
    const auto byte = static_cast<unsigned char>(file[i]);
    const char encoded[3] = {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
    out.write(file.substr(runStart, i - runStart));
    out.write(std::string_view(encoded, 3));
    runStart = i + 1;
  }
  out.write(file.substr(runStart));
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
  // The schemes allowed are five letters at most.
  char scheme[5];
  size_t length = 0;
  if (i == site.size() || !isAsciiLetter(site[i])) return true;
  for (;;) {
    skipRemoved();
    if (i == site.size()) return true;  // no ":": a relative reference
    const char c = site[i++];
    if (c == ':') break;
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return true;
    if (length < sizeof scheme) scheme[length] = foldAscii(c);
    ++length;
  }
  if (length > sizeof scheme) return false;
  const std::string_view name(scheme, length);
  return name == "http" || name == "https" || name == "ftp";
}

}  // namespace ornix

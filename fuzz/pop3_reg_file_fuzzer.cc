// Fuzz target: the reader of the registry export with the router's POP3
// accounts (parsePop3Export), on the input as one export file: single-byte
// "REGEDIT4", UTF-16LE with its byte-order mark, or UTF-8. Beside the
// sanitizers it checks that the texts of a UTF-16 export come out as valid
// UTF-8, as the reader promises.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "settings/pop3_reg_file.h"

namespace ornix {
namespace {

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing past U+10FFFF.
bool isUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i);
    size_t more = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
    } else {
      return false;
    }
    uint32_t cp = lead & (0x7Fu >> (more + 1));
    if (text.size() - i <= more) return false;
    for (size_t k = 1; k <= more; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    const uint32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
    i += more + 1;
  }
  return true;
}

}  // namespace

void fuzz_support::fuzzOneInput(std::string_view bytes) {
  const std::vector<pop3l> accounts = parsePop3Export(bytes);
  if (!bytes.starts_with("\xFF\xFE")) return;
  for (const pop3l& account : accounts) {
    for (const std::string* text : {&account.server, &account.mbox, &account.user}) {
      if (!isUtf8(*text)) fuzz_support::fail("a text of a UTF-16 export is no UTF-8", *text);
    }
  }
}

}  // namespace ornix

// The POP3 account table read from a registry export file: what the registry
// editor writes when the administrator exports the router's POP3 key on the
// gateway. Owns the export's syntax (both formats, both encodings) and the
// file-backed account source; the registry itself belongs to the Windows
// source.
#ifndef ORNIX_SETTINGS_POP3_REG_FILE_H_
#define ORNIX_SETTINGS_POP3_REG_FILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "settings/pop3_accounts.h"

namespace ornix {

// The accounts of an export text: one per subkey directly below
// HKEY_LOCAL_MACHINE\SOFTWARE\Halvecraft\Tavrin\Pop3\ (compared without regard
// to case), in file order, with its string values "server", "user" and "mbox"
// (names without regard to case; absent values are empty; a repeated name:
// the last counts; values of other types are ignored). A subkey written twice
// is one account. `bytes` is "REGEDIT4" single-byte text, or "Windows
// Registry Editor Version 5.00" in UTF-16LE with a byte-order mark or in
// UTF-8; the first line must be one of those two headers, or there are no
// accounts. Texts of a UTF-16 export come out in UTF-8.
std::vector<pop3l> parsePop3Export(std::string_view bytes);

// A source reading the export file at `path` on every readAccounts() call. A
// file that is missing or cannot be read gives no accounts and no message.
class Pop3RegFileSource final : public Pop3AccountSource {
 public:
  explicit Pop3RegFileSource(std::string path) : path_(std::move(path)) {}
  std::vector<pop3l> readAccounts() const override;

 private:
  std::string path_;
};

}  // namespace ornix

#endif  // ORNIX_SETTINGS_POP3_REG_FILE_H_

// On Windows the account table is the router's own registry key, read only:
// one subkey per account, in the order the registry lists them, with the
// string values "server", "user" and "mbox".
#include <windows.h>

#include "settings/pop3_accounts.h"
#include "settings/run_settings.h"

namespace ornix {

namespace {

constexpr char kAccountsKey[] = "SOFTWARE\\Halvecraft\\Tavrin\\Pop3";
// A 32-bit router writes its key to the 32-bit view of the registry, which a
// 64-bit build of this program does not see by default: look there first,
// then in the 64-bit view (both are the one registry on 32-bit Windows).
constexpr REGSAM kViews[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

// A string value of `key`; a missing value, or one of another type, is "".
std::string readStringValue(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return {};
  std::string value(size, '\0');
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  // The stored size counts the terminator, when the writer stored one.
  value.resize(size);
  while (!value.empty() && value.back() == '\0') value.pop_back();
  return value;
}

class RegistryPop3Source final : public Pop3AccountSource {
 public:
  std::vector<pop3l> readAccounts() const override {
    std::vector<pop3l> accounts;
    HKEY root = nullptr;
    REGSAM view = 0;
    for (REGSAM candidate : kViews) {
      if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAccountsKey, 0, KEY_READ | candidate, &root) ==
          ERROR_SUCCESS) {
        view = candidate;
        break;
      }
    }
    if (view == 0) return accounts;
    char name[256];  // a key name holds at most 255 characters
    for (DWORD i = 0;; ++i) {
      DWORD size = sizeof name;
      const LONG rc = RegEnumKeyExA(root, i, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (rc == ERROR_MORE_DATA) continue;  // a name too long for any key: skip it
      if (rc != ERROR_SUCCESS) break;        // the end of the list, or the key went away
      pop3l& account = accounts.emplace_back();
      HKEY sub = nullptr;
      if (RegOpenKeyExA(root, name, 0, KEY_READ | view, &sub) == ERROR_SUCCESS) {
        account.server = readStringValue(sub, "server");
        account.user = readStringValue(sub, "user");
        account.mbox = readStringValue(sub, "mbox");
        RegCloseKey(sub);
      }
    }
    RegCloseKey(root);
    return accounts;
  }
};

}  // namespace

std::unique_ptr<Pop3AccountSource> platformPop3Source(const RunSettings&) {
  return std::make_unique<RegistryPop3Source>();
}

}  // namespace ornix

// On Windows the POP3 accounts come from the router's key in the registry.
// These tests write that key, so they run only in a registry that may be
// changed (ORNIX_TEST_REGISTRY=1, as `make check-windows` sets it in a new
// Wine prefix) and only while the key is absent; they remove what they wrote.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "settings/pop3_accounts.h"
#include "settings/run_settings.h"

namespace ornix {
namespace {

constexpr char kVendorKey[] = "SOFTWARE\\Halvecraft";
constexpr char kAccountsKey[] = "SOFTWARE\\Halvecraft\\Tavrin\\Pop3";
constexpr REGSAM kViews[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

bool keyExists(REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAccountsKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

// The vendor's key in both views, removed with everything below it.
void removeVendorKeys() {
  for (REGSAM view : kViews) {
    HKEY software = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS | view, &software) ==
        ERROR_SUCCESS) {
      RegDeleteTreeA(software, "Halvecraft");
      RegCloseKey(software);
    }
  }
}

class RegistryPop3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* allowed = std::getenv("ORNIX_TEST_REGISTRY");
    if (allowed == nullptr || std::string(allowed) != "1") {
      GTEST_SKIP() << "writes HKEY_LOCAL_MACHINE\\" << kAccountsKey
                   << ": set ORNIX_TEST_REGISTRY=1 in a registry that may be changed";
    }
    ASSERT_FALSE(keyExists(KEY_WOW64_32KEY) || keyExists(KEY_WOW64_64KEY))
        << "the router's key is there already; it is left as it is";
    written_ = true;
  }
  void TearDown() override {
    if (written_) removeVendorKeys();
  }

  // Opens (creating) the account subkey `name` in `view` for writing.
  HKEY account(REGSAM view, const std::string& name) {
    const std::string path = std::string(kAccountsKey) + "\\" + name;
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                             KEY_WRITE | view, nullptr, &key, nullptr));
    return key;
  }
  void addAccount(REGSAM view, const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& values) {
    HKEY key = account(view, name);
    for (const auto& [value, text] : values) setString(key, value, text, REG_SZ, true);
    RegCloseKey(key);
  }
  static void setString(HKEY key, const std::string& name, const std::string& text, DWORD type,
                        bool terminated) {
    EXPECT_EQ(
        ERROR_SUCCESS,
        RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + (terminated ? 1 : 0))));
  }

  // Each account of the platform's source as "server|user|mbox".
  static std::vector<std::string> accounts() {
    const RunSettings settings;
    std::vector<std::string> texts;
    for (const pop3l& a : platformPop3Source(settings)->readAccounts()) {
      texts.push_back(a.server + "|" + a.user + "|" + a.mbox);
    }
    return texts;
  }

 private:
  bool written_ = false;
};

using Texts = std::vector<std::string>;

TEST_F(RegistryPop3Test, NoKeyGivesNoAccountsAndCreatesNothing) {
  EXPECT_EQ(Texts{}, accounts());
  HKEY vendor = nullptr;
  for (REGSAM view : kViews) {
    EXPECT_NE(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_LOCAL_MACHINE, kVendorKey, 0, KEY_READ | view, &vendor));
  }
}

// One account per subkey, in the order the registry lists them (by name,
// without regard to case), with its three string values; anything else is
// no part of an account.
TEST_F(RegistryPop3Test, EachSubkeyIsAnAccount) {
  addAccount(KEY_WOW64_64KEY, "Account2", {{"server", "pop.isp.example"}, {"user", "boris"}});
  HKEY first = account(KEY_WOW64_64KEY, "account1");
  setString(first, "Server", "POP.ISP.Example", REG_SZ, false);  // stored without its end
  setString(first, "user", "anna", REG_EXPAND_SZ, true);
  setString(first, "mbox", "Anna", REG_SZ, true);
  const DWORD interval = 10;
  RegSetValueExA(first, "interval", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&interval),
                 sizeof interval);
  RegCloseKey(first);
  HKEY tenth = account(KEY_WOW64_64KEY, "Account10");
  RegSetValueExA(tenth, "user", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&interval),
                 sizeof interval);
  setString(tenth, "mbox", "", REG_SZ, true);
  RegCloseKey(tenth);
  addAccount(KEY_WOW64_64KEY, "account1\\Filters", {{"server", "not an account"}});
  // A text of the registry reaches the program in the ANSI code page, as
  // every text of the Windows build does.
  HKEY third = account(KEY_WOW64_64KEY, "Account3");
  RegSetValueExW(third, L"mbox", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"zo\u00EB"),
                 4 * sizeof(wchar_t));
  RegCloseKey(third);
  char ansi[8] = {};
  WideCharToMultiByte(CP_ACP, 0, L"zo\u00EB", -1, ansi, sizeof ansi, nullptr, nullptr);

  EXPECT_EQ((Texts{"POP.ISP.Example|anna|Anna", "||", "pop.isp.example|boris|",
                   "||" + std::string(ansi)}),
            accounts());
}

// A 32-bit router keeps its key in the 32-bit view: that view is read first
// and the 64-bit one only where the first has no key.
TEST_F(RegistryPop3Test, The32BitViewComesFirst) {
  addAccount(KEY_WOW64_64KEY, "a", {{"server", "sixty-four"}, {"user", "u"}, {"mbox", "m"}});
  EXPECT_EQ(Texts{"sixty-four|u|m"}, accounts());
  addAccount(KEY_WOW64_32KEY, "a", {{"server", "thirty-two"}, {"user", "u"}, {"mbox", "m"}});
  addAccount(KEY_WOW64_32KEY, "b", {{"server", "second"}});
  EXPECT_EQ((Texts{"thirty-two|u|m", "second||"}), accounts());
}

}  // namespace
}  // namespace ornix

// Off Windows the POP3 accounts of a run come from the export file that the
// settings name.
#include <gtest/gtest.h>

#include "settings/pop3_accounts.h"
#include "settings/run_settings.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

TEST(Pop3AccountsPosixTest, ThePlatformSourceReadsTheExportOfTheSettings) {
  test_support::TempFolder folder;
  RunSettings settings;
  settings.pop3 =
      folder.write("pop3.reg",
                   "REGEDIT4\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvecraft\\Tavrin\\Pop3\\a]\n"
                   "\"server\"=\"pop.isp.net\"\n\"user\"=\"anna\"\n\"mbox\"=\"Anna\"\n");
  const std::vector<pop3l> accounts = platformPop3Source(settings)->readAccounts();
  ASSERT_EQ(1u, accounts.size());
  EXPECT_EQ("pop.isp.net", accounts[0].server);
  EXPECT_EQ("anna", accounts[0].user);
  EXPECT_EQ("Anna", accounts[0].mbox);

  settings.pop3 = folder.file("none.reg");
  EXPECT_TRUE(platformPop3Source(settings)->readAccounts().empty());
}

}  // namespace
}  // namespace ornix

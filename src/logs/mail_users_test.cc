/*
 * Checks the lookups that decide which user a mail line concerns: account to mailbox, address to
 * user, and the login filter. Each test builds its object from a small table and then runs a list
 * of keys against it. The two indexes expect the server or address already folded by the caller,
 * whereas the filter folds the key itself and changes it in place.
 */
#include "logs/mail_users.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ornix {
namespace {

TEST(MailUsersTest, Pop3AccountsMatchServerFoldedAndUserExactly) {
  // Servers are folded when indexed, so the first two accounts have the same key and the earlier
  // one answers. The mailbox comes back folded as well: "Anna" gives "anna".
  const Pop3AccountIndex accounts({
      {"pop.isp.net", "Anna", "john"},
      {"POP.ISP.NET", "second", "john"},  // same account again: the first wins
      {"Mail.Other.org", "Bob", "Bob"},
  });
  struct Case {
    std::string_view foldedServer, user;
    const char* mailbox;  // nullptr: no account
  };
  // Server and user must belong to the same account, and a server that is only the beginning of
  // another does not match.
  constexpr Case kCases[] = {
      {"pop.isp.net", "john", "anna"},
      {"pop.isp.net", "John", nullptr},  // the user is compared exactly
      {"mail.other.org", "Bob", "bob"},
      {"mail.other.org", "bob", nullptr},
      {"pop.isp.net", "Bob", nullptr},
      {"pop.isp", "john", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.user) + "@" + std::string(c.foldedServer));
    const std::string* mailbox = accounts.findMailbox(c.foldedServer, c.user);
    if (c.mailbox == nullptr) {
      EXPECT_EQ(nullptr, mailbox);
    } else {
      ASSERT_NE(nullptr, mailbox);
      EXPECT_EQ(c.mailbox, *mailbox);
    }
  }
  EXPECT_FALSE(accounts.empty());
  EXPECT_TRUE(Pop3AccountIndex({}).empty());
}

TEST(MailUsersTest, AddressesMapToTheFirstUserHoldingThem) {
  MailAddressMap map(3);
  map[0].userName = "anna";
  map[0].addresses = {"Anna@Corp.local", "a.smith@corp.local"};
  map[1].userName = "bob";
  map[1].addresses = {"bob@corp.local", "ANNA@corp.local"};  // anna's address again
  // A user without addresses adds nothing to the index, so no lookup can return this name.
  map[2].userName = "nobody";
  // The index keeps a reference to the map and returns pointers into it, so the map is declared
  // first and outlives it.
  const MailAddressIndex addresses(map);
  struct Case {
    std::string_view folded;
    const char* user;
  };
  constexpr Case kCases[] = {
      {"anna@corp.local", "anna"},
      {"a.smith@corp.local", "anna"},  // anywhere in the list
      {"bob@corp.local", "bob"},
      {"carl@corp.local", nullptr},
      {"", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.folded);
    const FixedText<64>* user = addresses.findUser(c.folded);
    if (c.user == nullptr) {
      EXPECT_EQ(nullptr, user);
    } else {
      ASSERT_NE(nullptr, user);
      EXPECT_EQ(c.user, user->view());
    }
  }
  EXPECT_FALSE(addresses.empty());
  const MailAddressMap none;
  EXPECT_TRUE(MailAddressIndex(none).empty());
}

TEST(MailUsersTest, LoginFilterPassesAndFoldsKeys) {
  struct Case {
    std::string_view filter, key;
    bool passes;
    std::string_view keyAfter;  // a compared key is folded in place
  };
  // A key that fails is folded too, once it has been compared: "bob@Corp" becomes "bob@corp".
  // After a leading "*" the key is passed before any folding, so "Anna" stays as it is.
  constexpr Case kCases[] = {
      {"", "anna", false, "anna"},  // an empty filter passes no key
      {"", "", false, ""},
      {"*", "Anna", true, "Anna"},
      {"*anything", "Bob", true, "Bob"},
      {"anna", "Anna", true, "anna"},
      {"ANNA", "anna", true, "anna"},
      {"Anna", "bob@Corp", false, "bob@corp"},
      {"ann", "anna", false, "anna"},
      {"a*", "anna", false, "anna"},  // no wildcards beyond a leading "*"
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.filter) + " / " + std::string(c.key));
    const MailLoginFilter filter(c.filter);
    // A fresh copy for each case, since passes may rewrite it; the check of its final form must
    // come after the call.
    FixedText<64> key = c.key;
    EXPECT_EQ(c.passes, filter.passes(key));
    EXPECT_EQ(c.keyAfter, key.view());
  }
}

}  // namespace
}  // namespace ornix

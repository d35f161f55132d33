// Fuzz target: the mail phase (parsemail) on the input as a mail log in
// memory, with a fixed POP3 account table, mailbox map and user group: read
// once in full for every login and once with fast positioning for one login
// over a short period. Beside the sanitizers it checks that a read counts
// what it read as scanned and that the accounts are read once.
#include <string>
#include <string_view>
#include <vector>

#include "base/error_log.h"
#include "fuzz/fuzz_support.h"
#include "logs/mail_reader.h"
#include "logs/log_source.h"
#include "settings/mail_address_map.h"
#include "settings/pop3_accounts.h"
#include "settings/run_settings.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {
namespace {

class FixedAccounts final : public Pop3AccountSource {
 public:
  std::vector<pop3l> readAccounts() const override {
    ++reads;
    return {{"pop.isp.example", "anna", "office.anna"},
            {"POP.isp.example", "boris", "office.boris"},
            {"pop.freemail.example", "chen", "chen1987"}};
  }
  mutable int reads = 0;
};

MailAddressMap mailboxes() {
  MailAddressMap map(2);
  map[0].userName = "anna";
  map[0].addresses = {"anna@office.example", "a.petrova@office.example"};
  map[1].userName = "boris";
  map[1].addresses = {"boris@office.example"};
  return map;
}

}  // namespace

void fuzz_support::fuzzOneInput(std::string_view bytes) {
  const MailAddressMap mailAddressMap = mailboxes();
  for (const ScanMode mode : {ScanMode::kFull, ScanMode::kFast}) {
    ScanSettings settings = readerSettings(mode);
    settings.mail = true;
    settings.url = true;
    settings.login = mode == ScanMode::kFull ? "*" : "Anna";
    const FixedAccounts accounts;
    LogEntry entry;
    StatsStore store;
    GroupStat& group = store.addGroup(ClientList::kUsers, "Management");
    store.addMember(group, "anna", "Anna Petrova");
    RunTotals totals;
    ErrorLog errors;
    MemoryLog log("mail.log", std::string(bytes));
    if (!parsemail(log, settings, mailAddressMap, accounts, entry, store, totals, errors).opened) {
      fail("a log in memory did not open");
    }
    checkScanned(mode, totals.bytesScanned, bytes.size());
    if (accounts.reads != 1) fail("the accounts are not read once");
  }
}

}  // namespace ornix

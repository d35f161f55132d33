// StoreDump: everything of a statistics store that a report can show, as
// one text, so that tests compare two stores (one counted on one thread,
// one merged from partial stores) in one assertion that names what differs.
#ifndef ORNIX_TESTS_SUPPORT_STORE_DUMP_H_
#define ORNIX_TESTS_SUPPORT_STORE_DUMP_H_

#include <string>

#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix::test_support {

// The computers, users, user groups and computer groups in their orders,
// one line each: name, alias, the ten amounts exactly (hexadecimal floating
// forms), the sites in their order with their byte sums, the traffic series
// where one is counted (and the run's first); for a group its members
// (name=alias) in order. Call after StatsStore::finishScans.
std::string dumpStore(const StatsStore& store);

// The run totals the readers write, exactly.
std::string dumpTotals(const RunTotals& totals);

}  // namespace ornix::test_support

#endif  // ORNIX_TESTS_SUPPORT_STORE_DUMP_H_

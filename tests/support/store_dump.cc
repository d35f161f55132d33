/*
 * Flattens a store into text by walking its lists as they stand; nothing is sorted here, so a
 * difference in order shows up just like a difference in value. Clients and groups go through the
 * same record routine, and numbers go through one printf-style helper.
 */
#include "support/store_dump.h"

#include <cstdio>
#include <deque>

namespace ornix::test_support {

namespace {

// Text beyond 255 characters is cut off, so names and sites of unknown length are appended
// directly instead. The arguments must match the format exactly, hence the casts to long long for
// %lld.
void appendf(std::string& out, const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  out += text;
}

void dumpSeries(const TrafficSeries& series, std::string& out) {
  out += " series";
  for (const TrafficBucket& b : series.buckets()) {
    appendf(out, " %lld:%lld", static_cast<long long>(b.bucket), static_cast<long long>(b.bytes));
  }
}

void dumpRecord(const StatsStore& store, const ClientStat& r, std::string& out) {
  out.append(r.name.view()).append(" (").append(r.alias.view()).append(")");
  appendf(out, " %La %La %La %La %La %La %d %d %d %d", r.received, r.sent, r.smtpRemoteBytes,
          r.pop3RemoteBytes, r.smtpLocalBytes, r.pop3LocalBytes, r.pop3LocalMessages,
          r.pop3RemoteMessages, r.smtpLocalMessages, r.smtpRemoteMessages);
  // Sites are written by their text, not their number, so two stores that numbered the same sites
  // differently can still give equal dumps.
  for (const uint32_t site : r.sites) {
    out.append(" ").append(store.siteText(site));
    appendf(out, "=%lld", static_cast<long long>(store.siteBytes(r, site)));
  }
  // A null series means that none is kept for this record, and the line then ends after the sites.
  if (const TrafficSeries* series = store.seriesOf(r)) dumpSeries(*series, out);
  out += '\n';
}

}  // namespace

std::string dumpStore(const StatsStore& store) {
  std::string out;
  if (store.seriesBucketSize()) {
    out += "run";
    dumpSeries(store.runSeries(), out);
    out += '\n';
  }
  // The loop compares addresses to choose the heading, which relies on the accessors returning
  // references to the same lists each time.
  for (const auto* list : {&store.computers(), &store.users()}) {
    out += list == &store.users() ? "users:\n" : "computers:\n";
    for (const ClientStat& r : *list) dumpRecord(store, r, out);
  }
  for (const auto* groups : {&store.userGroups(), &store.computerGroups()}) {
    out += groups == &store.userGroups() ? "user groups:\n" : "computer groups:\n";
    for (const GroupStat* g : *groups) {
      dumpRecord(store, *g, out);
      for (const ClientStat* m : g->members) {
        out.append("  ").append(m->name.view()).append("=").append(m->alias.view()).append("\n");
      }
    }
  }
  return out;
}

std::string dumpTotals(const RunTotals& t) {
  std::string out;
  appendf(out, "received %La sent %La scanned %a errors %lld", t.totalReceived, t.totalSent,
          t.bytesScanned, static_cast<long long>(t.errorCount));
  return out;
}

}  // namespace ornix::test_support

/*
 * Gives out page names through two tables kept in step: a name stored for a record also enters,
 * case-folded, the set that decides clashes.
 */
#include "report/page_names.h"

#include "platform/paths.h"
#include "report/html_escape.h"

namespace ornix {

void PageNames::claim(const ClientStat& record) {
  // Records are known by address, so two with equal names still get separate files.
  if (names_.contains(&record)) return;
  const std::string cleaned = detailPageFileName(record.name.view());
  if (taken_.insert(fileNameCaseKey(cleaned)).second) {
    names_.emplace(&record, cleaned);
    return;
  }
  const std::string stem = cleaned.substr(0, cleaned.size() - 4);  // ".htm"
  int& n = nextCount_.try_emplace(fileNameCaseKey(stem), 2).first->second;
  std::string name;
  // For x, x, x~3, x the last starts at 3, finds x~3.htm taken, gets x~4.htm and leaves the count
  // at 5.
  do {
    name = stem + "~" + std::to_string(n++) + ".htm";
  } while (!taken_.insert(fileNameCaseKey(name)).second);
  names_.emplace(&record, std::move(name));
}

std::string PageNames::fileName(const ClientStat& record) const {
  const std::string* claimed = find(record);
  return claimed != nullptr ? *claimed : detailPageFileName(record.name.view());
}

const std::string* PageNames::find(const ClientStat& record) const {
  const auto found = names_.find(&record);
  // The pointer survives later claims, since unordered_map does not move its elements when it
  // rehashes.
  return found != names_.end() ? &found->second : nullptr;
}

}  // namespace ornix

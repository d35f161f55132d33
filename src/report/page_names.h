// PageNames: the file name of each detail page of one HTML report, so that
// every listed record gets a file of its own. Owns the assignment and its
// rule; the cleaning of one name is detailPageFileName's (html_escape.h),
// the order of the pages html_report.h's.
//
// The rule: the records claim names in the order their pages are written.
// The first to claim a cleaned name keeps it as it stands ("anna.htm"); a
// later record whose cleaned name is taken, compared without regard to case
// (Windows file names ignore it; ASCII letters on every system, so that the
// pages are the same, and on Windows the other letters of its code page
// too), gets the first free name of the form NAME~2.htm, NAME~3.htm, ...
#ifndef ORNIX_REPORT_PAGE_NAMES_H_
#define ORNIX_REPORT_PAGE_NAMES_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/text_index.h"
#include "stats/client_stat.h"

namespace ornix {

class PageNames {
 public:
  // Gives `record` its file name, unless it has one already. The record
  // must outlive the object.
  void claim(const ClientStat& record);

  // The file name (without folder) of `record`'s page: the one it claimed,
  // or, for a record that claimed none, the cleaned name of its own.
  std::string fileName(const ClientStat& record) const;

  // The name `record` claimed, or null; it lives as long as the object.
  const std::string* find(const ClientStat& record) const;

 private:
  std::unordered_map<const ClientStat*, std::string> names_;
  // Hashed by TextHash: the names come from the logs, whose writers could
  // otherwise make them share one bucket of the standard hash.
  std::unordered_set<std::string, TextHash> taken_;  // fileNameCaseKey of the file names
  // For each fileNameCaseKey of a stem that has been counted on, the number
  // below which every NAME~N.htm is taken: names are never given back, so
  // the next count starts there (a log can bring tens of thousands of names
  // that clean to one, and counting each from 2 took minutes).
  std::unordered_map<std::string, int, TextHash> nextCount_;
};

}  // namespace ornix

#endif  // ORNIX_REPORT_PAGE_NAMES_H_

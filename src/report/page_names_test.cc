#include "report/page_names.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace ornix {
namespace {

// Records that the file-name cleaning maps together, in the order their
// pages are written: the first keeps its name, the later ones are counted on.
TEST(PageNamesTest, EveryRecordGetsAFileOfItsOwn) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> files;
  };
  const Case kCases[] = {
      {{"anna", "boris"}, {"anna.htm", "boris.htm"}},
      {{"Management", "Management"}, {"Management.htm", "Management~2.htm"}},
      {{"a/b", "a_b", "a:b"}, {"a_b.htm", "a_b~2.htm", "a_b~3.htm"}},
      {{"report", "_report"}, {"_report.htm", "_report~2.htm"}},
      {{"con", "_con", "CON"}, {"_con.htm", "_con~2.htm", "_CON~3.htm"}},
      {{"Anna", "anna"}, {"Anna.htm", "anna~2.htm"}},  // file names ignore case on Windows
      {{"x~2", "x", "x"}, {"x~2.htm", "x.htm", "x~3.htm"}},
      {{"x", "x", "x~3", "x", "x~2"}, {"x.htm", "x~2.htm", "x~3.htm", "x~4.htm", "x~2~2.htm"}},
      {{"A", "a", "A", "b", "B"}, {"A.htm", "a~2.htm", "A~3.htm", "b.htm", "B~2.htm"}},
      {{"", "_"}, {"_.htm", "_~2.htm"}},
  };
  for (const Case& c : kCases) {
    std::deque<ClientStat> records(c.names.size());
    PageNames pages;
    for (size_t i = 0; i < c.names.size(); ++i) {
      records[i].name = c.names[i];
      pages.claim(records[i]);
      pages.claim(records[i]);  // a second claim changes nothing
    }
    for (size_t i = 0; i < c.names.size(); ++i) {
      SCOPED_TRACE(c.names[i]);
      EXPECT_EQ(c.files[i], pages.fileName(records[i]));
    }
  }
}

}  // namespace
}  // namespace ornix

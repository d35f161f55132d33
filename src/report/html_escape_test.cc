#include "report/html_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ornix {
namespace {

TEST(HtmlEscapeTest, EscapesTheFiveSpecialCharactersOnly) {
  struct Case {
    std::string_view text;
    std::string_view escaped;
  };
  constexpr Case kCases[] = {
      {"", ""},
      {"office1", "office1"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a&b \"c\" 'd'", "a&amp;b &quot;c&quot; &#39;d&#39;"},
      {"&amp;", "&amp;amp;"},  // escaped again: the text is data, not HTML
      {"\xd0\x90nna \t/", "\xd0\x90nna \t/"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.escaped, htmlEscaped(c.text));
  }
}

TEST(HtmlEscapeTest, DetailPageFileNamesAndLinks) {
  struct Case {
    std::string_view name;
    std::string_view file;
    std::string_view link;
  };
  const Case kCases[] = {
      // Plain names keep their form.
      {"office1", "office1.htm", "office1.htm"},
      {"10.0.0.7", "10.0.0.7.htm", "10.0.0.7.htm"},
      {"anna-b_c", "anna-b_c.htm", "anna-b_c.htm"},
      // Separators, reserved and control characters.
      {"../../etc/x", "_._.._etc_x.htm", "_._.._etc_x.htm"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.htm", "a_b_c_d_e_f_g_h_i.htm"},
      {std::string_view("a\0b\x1f"
                        "c\x7f",
                        6),
       "a_b_c_.htm", "a_b_c_.htm"},
      {".hidden", "_hidden.htm", "_hidden.htm"},
      {"", "_.htm", "_.htm"},
      // Device names and the main page's name, in any case, with or without
      // an extension; a longer word is no device.
      {"CON", "_CON.htm", "_CON.htm"},
      {"nul", "_nul.htm", "_nul.htm"},
      {"Com1", "_Com1.htm", "_Com1.htm"},
      {"lpt9.x", "_lpt9.x.htm", "_lpt9.x.htm"},
      {"aux.", "_aux..htm", "_aux..htm"},
      {"com0", "com0.htm", "com0.htm"},
      {"con ", "_con .htm", "_con%20.htm"},  // Windows drops the blanks
      {"nul  .txt", "_nul  .txt.htm", "_nul%20%20.txt.htm"},
      {"CONIN$", "_CONIN$.htm", "_CONIN%24.htm"},
      {"COM\xB9", "_COM\xB9.htm", "_COM%B9.htm"},  // COM with a superscript one
      {"lpt\xB3.x", "_lpt\xB3.x.htm", "_lpt%B3.x.htm"},
      {"conout$.x", "_conout$.x.htm", "_conout%24.x.htm"},
      {" con", " con.htm", "%20con.htm"},
      {"console", "console.htm", "console.htm"},
      {"REPORT", "_REPORT.htm", "_REPORT.htm"},
      {"report.htm", "report.htm.htm", "report.htm.htm"},
      // Bytes outside the unreserved set are percent-encoded in the link.
      {"John Smith", "John Smith.htm", "John%20Smith.htm"},
      {"a%b#c&d", "a%b#c&d.htm", "a%25b%23c%26d.htm"},
      {"\xd0\x90", "\xd0\x90.htm", "%D0%90.htm"},
      {"<script>alert(1)</script>", "_script_alert(1)__script_.htm",
       "_script_alert%281%29__script_.htm"},
      {"x~y", "x~y.htm", "x~y.htm"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.file, detailPageFileName(c.name));
    EXPECT_EQ(c.link, pageLink(detailPageFileName(c.name)));
  }
}

TEST(HtmlEscapeTest, SiteLinksWithAForeignSchemeAreUnsafe) {
  struct Case {
    std::string_view site;
    bool safe;
  };
  const Case kCases[] = {
      {"siteA/", true},
      {"http://srv/", true},
      {"HTTPS://srv/", true},
      {"ftp://files/", true},
      {"http:", true},
      {"//srv/", true},
      {"/path:x", true},
      {"a/b:c", true},  // "/" ends the scheme run: a relative path
      {"1http:x", true},
      {"", true},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {" \x01javascript:alert(1)", false},
      {"java\tscr\nipt\r:alert(1)", false},
      {"data:text/html,x", false},
      {"vbscript:x", false},
      {"c:", false},
      {"a+b-c.d:x", false},
      {"ht tp://x", true},  // a blank inside is no scheme character
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.site);
    EXPECT_EQ(c.safe, isSafeSiteLink(c.site));
  }
}

}  // namespace
}  // namespace ornix

// The worked examples of the HTML report as text, shared by its unit tests
// and its end-to-end tests: the head of the main page, the member row of
// office1 and the site rows of a record that visited siteA/ and siteB/.
#ifndef ORNIX_TESTS_SUPPORT_HTML_WORKED_EXAMPLES_H_
#define ORNIX_TESTS_SUPPORT_HTML_WORKED_EXAMPLES_H_

namespace ornix::htmltest {

// ServerName "Tavrin", an empty ServerURL, the settings-file colours, the
// period 01.05.2002 to 31.05.2002, no filters, no CGI header.
inline constexpr char kWorkedHead[] =
    "<html>\n<head>\n<title>Tavrin statistic</title></head>\n<body bgcolor=\"#BDFDF0\""
    "text=\"#000000\"> \n<div align=\"center\">\n<p><strong><a href=\"\"><font size=\"+1\">"
    "Tavrin</font></a><font size=\"+1\"> statistic</font>\n\nfrom <em><big>01.05.2002 </big>"
    "</em> to <em><big> 31.05.2002</big></em>\n<p></p>\n";

// office1 with 1536000 bytes received and 10240 sent, of a received base of
// 3072000, kb 1024, tablecolor #FFFFFF, alias 0.
inline constexpr char kOffice1Row[] =
    " <tr>\n <td width=\"28%\" bgcolor=\"#FFFFFF\"><p align=\"center\"> <a "
    "href=\"office1.htm\"> office1  </td></a> <td width=\"12%\" bgcolor=\"#FFFFFF\"><p "
    "align=\"right\">     1 500 &nbsp; </td> <td width=\"12%\" bgcolor=\"#FFFFFF\"><p "
    "align=\"right\">     1 500 &nbsp; </td><td width=\"12%\" align=\"right\" "
    "bgcolor=\"#FFFFFF\">  50.00 % &nbsp </td>\n<td width=\"12%\" align=\"right\" "
    "bgcolor=\"#FFFFFF\">        10 &nbsp</td>\n<td width=\"12%\" align=\"right\" "
    "bgcolor=\"#FFFFFF\">   0.33 % &nbsp</td>\n</tr>\n";

// The site rows by traffic of siteA/ (500 bytes) and siteB/ (204800 bytes).
inline constexpr char kSiteRows[] =
    " <td bgcolor=\"#FFFFFF\"><p align=\"center\"><a href=\" siteB/\"> &nbsp;  siteB/ &nbsp; "
    "</a></td> <td bgcolor=\"#FFFFFF\"><p align=\"right\">&nbsp;        200 kb &nbsp; "
    "</td></tr>\n"
    " <td bgcolor=\"#FFFFFF\"><p align=\"center\"><a href=\" siteA/\"> &nbsp;  siteA/ &nbsp; "
    "</a></td> <td bgcolor=\"#FFFFFF\"><p align=\"right\">&nbsp;        500 b &nbsp; "
    "</td></tr>\n";

}  // namespace ornix::htmltest

#endif  // ORNIX_TESTS_SUPPORT_HTML_WORKED_EXAMPLES_H_

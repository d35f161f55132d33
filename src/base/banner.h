// The program's banner and the maker's contact texts, printed by the usage
// text, the closing lines of the text report and the HTML footer. Owns the
// texts only.
#ifndef ORNIX_BASE_BANNER_H_
#define ORNIX_BASE_BANNER_H_

namespace ornix {

// The program banner.
constexpr const char kBanner[] = "Tavrin Log Analyzer 2.11";

// The contact text that follows the banner on the first line of the usage
// text; it ends with the empty line that the usage text requires.
constexpr const char kUsageContact[] = " - ornix, a traffic analyser for the gateway's logs\n\n";

// The two contact lines that close the text report.
constexpr const char kContactLine1[] = "ornix - traffic analyser for the gateway's proxy, dial and mail logs\n";
constexpr const char kContactLine2[] = "Questions and bug reports: the ornix developers, " "https://ornix.example.org/\n";

// The contact text and home page of the HTML footer.
constexpr const char kFooterContact[] = "ornix - traffic analyser for the gateway's logs";
constexpr const char kHomePage[] = "https://ornix.example.org/";

}  // namespace ornix

#endif  // ORNIX_BASE_BANNER_H_

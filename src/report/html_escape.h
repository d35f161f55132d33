// The HTML report's defences against hostile log data: escaping of texts
// that come from logs, group files or the command line, the file names and
// link targets of the detail pages, and the test that keeps a visited site
// from becoming a script link. Owns these conversions only; it writes nothing.
#ifndef ORNIX_REPORT_HTML_ESCAPE_H_
#define ORNIX_REPORT_HTML_ESCAPE_H_

#include <string>
#include <string_view>

#include "base/out_buffer.h"

namespace ornix {

// `text` with & < > " ' written as &amp; &lt; &gt; &quot; &#39;, safe both as
// element content and inside a double-quoted attribute value. Every other
// byte is copied as it stands.
std::string htmlEscaped(std::string_view text);

// Appends htmlEscaped(text) to `out`.
void appendHtmlEscaped(std::string& out, std::string_view text);

// Writes htmlEscaped(text) to `out`, up to the first NUL byte of `text`: the
// pages always wrote their texts as C strings.
void writeHtmlEscaped(OutBuffer& out, std::string_view text);

// The file name (without directory) of the detail page of the record named
// `name`: the name with every ASCII control character and each of
// / \ : * ? " < > | replaced by "_" and a leading "." replaced by "_"; a name
// whose part before its first "." is a Windows device name (CON, PRN, AUX,
// NUL, CONIN$, CONOUT$, COM1..COM9, LPT1..LPT9, COM and LPT with a
// superscript 1, 2 or 3 of the code page), blanks after it dropped as
// Windows drops them, or that is "report", in any case, gets a leading "_";
// an empty name is "_" (no hidden ".htm"). Then ".htm". A name of letters,
// digits, "-", "_" and non-leading "." is kept as it is: "office1" gives
// "office1.htm". Two names may clean to the same file name: PageNames
// (page_names.h) gives each record a file of its own.
std::string detailPageFileName(std::string_view name);

// The href value that links to the page file `fileName`, percent-encoded
// (every byte but A-Z a-z 0-9 - . _ ~ becomes %XX with upper-case hex
// digits). It needs no further HTML escaping.
std::string pageLink(std::string_view fileName);

// Writes pageLink(fileName) to `out`.
void writePageLink(OutBuffer& out, std::string_view fileName);

// False when a browser would read `site` as a URL whose scheme is other than
// http, https or ftp (javascript:, data:, vbscript:, ...). The test follows a
// browser's URL parser: tab, LF and CR are removed everywhere, bytes 0x00 to
// 0x20 are stripped at both ends, and a scheme is a letter followed by
// letters, digits, "+", "-" or "." up to a ":", compared without regard to
// case. A site without a scheme (a relative one such as "siteA/") is safe.
bool isSafeSiteLink(std::string_view site);

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_ESCAPE_H_

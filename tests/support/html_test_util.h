// Shared pieces of the HTML report's unit tests: the settings of the
// examples (the settings-file colours, May 2002, kb 1024), the fixed moment
// of writing with its footer, and reading back the page files of a test.
#ifndef ORNIX_TESTS_SUPPORT_HTML_TEST_UTIL_H_
#define ORNIX_TESTS_SUPPORT_HTML_TEST_UTIL_H_

#include <string>
#include <string_view>

#include "settings/run_settings.h"
#include "support/temp_folder.h"

namespace ornix::htmltest {

// 21.12.2026 10:30:00, the moment the report tests write at.
double fixedNow();

// The footer every page ends with, written at fixedNow().
extern const char kFooterAtFixedNow[];

// The HTML format, ServerName "Tavrin", empty ServerURL, the settings-file
// colours, the period 01.05.2002 to 31.05.2002, url 1, sortOrder traffic,
// http 1, kb 1024, and `outdir` as given.
RunSettings exampleSettings(std::string_view outdir = "");

// The header row of the HTTP block with `label` in its first cell and the
// example colours.
std::string httpTableHeader(std::string_view label);

// The text between `begin` and the following `end`, both excluded; empty
// when either is missing.
std::string between(const std::string& text, std::string_view begin, std::string_view end);

}  // namespace ornix::htmltest

#endif  // ORNIX_TESTS_SUPPORT_HTML_TEST_UTIL_H_

// Helpers of the generator's tests: the generated text cut into lines and a
// plain reading of the log timestamp, written apart from the generator so
// that the tests check it against a second reading.
#ifndef ORNIX_GENLOGS_LOG_TEST_UTIL_H_
#define ORNIX_GENLOGS_LOG_TEST_UTIL_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace ornix::genlogs::testing {

// The lines of `text` without their line ends; every line must end with
// `eol`, else the result holds the rest as a last line and `tidy` is false.
std::vector<std::string_view> splitLines(std::string_view text, std::string_view eol, bool& tidy);

// Seconds since 1970 of "[DD/Mon/YYYY:HH:MM:SS" at the start of `stamp`, or
// -1 when it is not one or names no real date.
int64_t stampSeconds(std::string_view stamp);

}  // namespace ornix::genlogs::testing

#endif  // ORNIX_GENLOGS_LOG_TEST_UTIL_H_

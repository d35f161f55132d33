/*
 * Checks that a fixed-size text cuts what is too long, stays terminated and can be assigned from a
 * part of itself.
 */
#include "base/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ornix {
namespace {

TEST(FixedTextTest, AssignCutsToTheCapacity) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (size_t n = 0; n <= text.size(); ++n) {
    SCOPED_TRACE(n);
    FixedText<9> small(std::string_view(text).substr(0, n));
    // Nine bytes leave room for eight characters and the terminator, so n = 12 gives "abcdefgh".
    EXPECT_EQ(text.substr(0, n < 8 ? n : 8), small.view());
    EXPECT_EQ('\0', small.c_str()[small.size()]);
    FixedText<64> large(std::string_view(text).substr(0, n));
    EXPECT_EQ(text.substr(0, n), large.str());
    large.assign(large.view().substr(n / 2));  // a text from the field itself
    EXPECT_EQ(text.substr(n / 2, n - n / 2), large.str());
  }
}

}  // namespace
}  // namespace ornix

/*
 * Checks that UTF-8 text is counted, cut and decoded by whole characters.
 */
#include <gtest/gtest.h>

#include "engine/prelude.h"

TEST(Utf8, CountsCharactersAndReplacesBadBytes) {
  EXPECT_EQ(utf8::Length("a云😀"), 3);
  EXPECT_EQ(utf8::Substring("a云😀b", 1, 2), "云😀");
  // Four bad bytes give two replacement marks, one for each broken sequence, and the sign after
  // them survives.
  EXPECT_EQ(utf8::Decode("\xC0\xAF\xE4\xBA!"), U"\uFFFD\uFFFD!");
}

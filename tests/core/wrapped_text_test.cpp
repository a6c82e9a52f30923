/*
 * Pins the exact output of text wrapping, display width and help-entry layout, final line feeds
 * included.
 */
#include "core/wrapped_text.hpp"

#include <gtest/gtest.h>

namespace karvo {

namespace {

TEST(WrappedText, LinesBreakAtSpacesKeepTheirIndentAndEntriesAlignTheirMeaning) {
  EXPECT_EQ(wrapped_text("one two three four", 9), "one two\nthree\nfour\n");
  EXPECT_EQ(wrapped_text("  indented words here\nnext", 12), "  indented\n  words here\nnext\n");
  EXPECT_EQ(wrapped_text("unbreakable-word x", 5), "unbreakable-word\nx\n");
  EXPECT_EQ(display_width("über"), 4u);
  EXPECT_EQ(help_entry("  --a", "what it does", 8, 20), "  --a   what it does\n");
  EXPECT_EQ(help_entry("  --long-name", "what it does", 8, 20),
            "  --long-name\n        what it does\n");
  // The head is 13 columns wide against a limit of 10, so it breaks after "  --a b c", which takes
  // 9.
  EXPECT_EQ(help_entry("  --a b c d e", "m", 4, 10), "  --a b c\n      d e\n    m\n");
}

}  // namespace

}  // namespace karvo

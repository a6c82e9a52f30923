/*
 * Checks that text holding arbitrary bytes is shown on one line, with control bytes and malformed
 * UTF-8 as \x escapes, and that report_problem does so for both its place and its message.
 */
#include "core/diagnostics.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/process_state.hpp"

namespace karvo {

namespace {

TEST(Diagnostics, PrintableEscapesControlBytesAndBrokenUtf8AndKeepsTheRest) {
  // Some literals are split because a hex escape would otherwise swallow the digits after it. The
  // text with a zero byte gives its length, as the constructor would stop at that byte.
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain ASCII, quotes ' and \\ too", "plain ASCII, quotes ' and \\ too"},
      {"line\nend\r\ttab", "line\\x0aend\\x0d\\x09tab"},
      {"\x1b[2Jcleared\x7f", "\\x1b[2Jcleared\\x7f"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"r\xc3\xa9sultats \xe2\x82\xac \xf0\x9f\x93\x88",
       "r\xc3\xa9sultats \xe2\x82\xac \xf0\x9f\x93\x88"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // the C1 control CSI
      {"\xef\xbb"
       "0.25",
       "\\xef\\xbb0.25"},                                       // a byte-order mark cut short
      {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, surrogate
      {"\xe2\x82", "\\xe2\\x82"},                               // cut at the end
  };
  for (const auto& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
}

TEST(Diagnostics, AProblemIsOneLineAndCounted) {
  // Clears what earlier tests counted, so exactly 1 is expected below.
  reset_process_state();
  testing::internal::CaptureStderr();
  report_problem("weights/2d\n150.dat", "line 3: weight '0.5\n' is not a number");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "weights/2d\\x0a150.dat: line 3: weight '0.5\\x0a' is not a number\n");
  EXPECT_EQ(diagnostics.problem_count, 1);
}

}  // namespace

}  // namespace karvo

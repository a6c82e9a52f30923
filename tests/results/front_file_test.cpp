/*
 * Checks the two parsers for front files, one for file names and one for contents. Both work on
 * strings, so no files are needed here. A name either gives its three numbers or nothing, while
 * parse_front fills a vector and returns an empty string on success or a message with the number
 * of the first bad line.
 */
#include "results/front_file.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "results/results_paths.hpp"

namespace karvo {

namespace {

TEST(LegacyFrontName, RecognisesOnlyTheNamesKarvoWrites) {
  struct Case {
    const char* file_name;
    std::optional<LegacyFrontName> expected;  // {job_count, fun_type, replication}
  };
  // The name gives function type, jobs, replication, but the struct starts with the jobs:
  // F10_999_12 becomes {999, 10, 12}. Type and replication may be 0, while jobs run from 1 to 999.
  // Leading zeros, signs and spaces are refused, so two different names cannot mean the same run.
  // 99999999999 does not fit in a 32-bit integer.
  const Case cases[] = {
      {"flowshop_KARVO_F3_20_1.dat", LegacyFrontName{20, 3, 1}},
      {"flowshop_KARVO_F10_999_12.dat", LegacyFrontName{999, 10, 12}},
      {"flowshop_KARVO_F0_1_0.dat", LegacyFrontName{1, 0, 0}},
      {"flowshop_KARVO_F3_020_1.dat", std::nullopt},
      {"flowshop_KARVO_F03_20_1.dat", std::nullopt},
      {"flowshop_KARVO_F-3_20_1.dat", std::nullopt},
      {"flowshop_KARVO_F+3_20_1.dat", std::nullopt},
      {"flowshop_KARVO_F3_0_1.dat", std::nullopt},
      {"flowshop_KARVO_F3_1000_1.dat", std::nullopt},
      {"flowshop_KARVO_F3_20_99999999999.dat", std::nullopt},
      {"flowshop_KARVO_F3_20.dat", std::nullopt},
      {"flowshop_KARVO_F3_20_1_2.dat", std::nullopt},
      {"flowshop_KARVO_F3_20_1.dat.bak", std::nullopt},
      {"flowshop_KARVO_F3_20_1.txt", std::nullopt},
      {"flowshop_KARVO_F3_20_.dat", std::nullopt},
      {"flowshop_KARVO_F 3_20_1.dat", std::nullopt},
      {"xflowshop_KARVO_F3_20_1.dat", std::nullopt},
      {"flowshop_karvo_F3_20_1.dat", std::nullopt},
      {".gitkeep", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_legacy_front_name(c.file_name), c.expected) << c.file_name;
  }
}

TEST(FrontFile, ReadsTwoTabTerminatedIntegersPerLine) {
  struct Case {
    const char* text;
    std::vector<FrontPoint> expected;
  };
  const std::vector<FrontPoint> two{{2427, 28}, {2428, 15}};
  // CRLF line ends and a missing last newline are accepted, and an empty text is a front without
  // points. The last case uses both ends of the 32-bit range; 2147483648 is too large for a 32-bit
  // int before the minus applies, hence the LL.
  const Case cases[] = {
      {"2427\t28\t\n2428\t15\t\n", two},
      {"2427\t28\t\r\n2428\t15\t\r\n", two},
      {"2427\t28\t\n2428\t15\t", two},
      {"", {}},
      {"-5\t0\t\n2147483647\t-2147483648\t\n", {{-5, 0}, {2147483647, -2147483648LL}}},
  };
  for (const Case& c : cases) {
    std::vector<FrontPoint> points;
    EXPECT_EQ(parse_front(c.text, points), "") << c.text;
    EXPECT_EQ(points, c.expected) << c.text;
  }
}

// An editor or a copy by hand often leaves blank lines at the end; they hold no point.
TEST(FrontFile, BlankLinesAtTheEndArePassedOver) {
  for (const char* text :
       {"1\t2\t\n3\t4\t\n\n", "1\t2\t\n3\t4\t\n\r\n \t\n\n", "1\t2\t\n3\t4\t\n  "}) {
    std::vector<FrontPoint> points;
    EXPECT_EQ(parse_front(text, points), "") << text;
    EXPECT_EQ(points, (std::vector<FrontPoint>{{1, 2}, {3, 4}})) << text;
  }
  // With nothing but blank lines there is no point for them to follow, and the text still counts
  // as an empty front.
  std::vector<FrontPoint> points;
  EXPECT_EQ(parse_front("\n\n", points), "");
  EXPECT_TRUE(points.empty());
}

TEST(FrontFile, NamesTheFirstMalformedLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"1\t2\t\n3 4\t\n", 2},      {"1\t2\n", 1},        {"1\t2\t3\t\n", 1},
      {"1\t2\t\n\n3\t4\t\n", 2},   {"\n \n1\t2\t\n", 1}, {"1\tx\t\n", 1},
      {"1\t2147483648\t\n", 1},    {"+1\t2\t\n", 1},     {"1\t\t2\t\n", 1},
      {"1.5\t2\t\n", 1},           {" 1\t2\t\n", 1},     {"1\t2\t \n", 1},
      {"1\t2\t\n3\t4\t\r\r\n", 2},
  };
  for (const Case& c : cases) {
    std::vector<FrontPoint> points;
    EXPECT_EQ(parse_front(c.text, points),
              "line " + std::to_string(c.line) + ": expected two integers, each followed by a tab")
        << c.text;
  }
}

}  // namespace

}  // namespace karvo

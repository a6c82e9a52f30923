/*
 * Checks how a text file of weights becomes the weight vectors of the subproblems, and how each
 * vector then gets its scalarizing type. A load fills the population's slots in order, skips a
 * line it cannot use, reports the problem on standard error and in the diagnostics, and returns
 * the number of vectors stored. The caller puts that number in settings.subproblem_count before
 * assign_fun_types runs. The fixture writes the text to a scratch file and keeps what the load
 * printed, so that a test can compare messages to the letter. The generator of the shipped files
 * and the vector norm are checked here as well.
 */
#include "engine/weight_vectors.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/diagnostics.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "records/population.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

// The population and the diagnostics live through a whole test, while the file and the kept texts
// are replaced at each load. A test that loads several times and counts problems therefore has to
// clear the diagnostics itself.
class WeightVectors : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_process_state();
    settings.job_count = 20;
  }

  // Loads `text` as a weights file; what the load writes on each stream is kept.
  int load(const std::string& text) {
    file_name = dir.write("weights/2d150.dat", text).string();
    // The captures end with this method, so their text is copied to members before it returns.
    CapturedStream out(std::cout);
    CapturedStream err(std::cerr);
    const int count = load_weights(file_name, population);
    stdout_text = out.text();
    stderr_text = err.text();
    stderr_lines = err.line_count();
    return count;
  }

  TemporaryDirectory dir;
  Population population;
  std::string file_name;
  std::string stdout_text;
  std::string stderr_text;
  long stderr_lines = 0;
};

// The shipped weights files are written by tools/generate_data from the same text.
TEST(GeneratedWeights, AreThoseTheShippedFilesHold) {
  // Three vectors divide the range from 0 to 1 into steps of 1 / 2, both ends included.
  EXPECT_EQ(generated_weights_text(3), "0.000000 1.000000\n0.500000 0.500000\n1.000000 0.000000\n");
  // Whole texts are compared, so a change to the generator's number format or line ends needs the
  // shipped files written again.
  for (const int count : {150, 200}) {
    const std::string shipped = read_text_file(
        std::string(KARVO_SOURCE_DIR) + "/experiment/weights/2d" + std::to_string(count) + ".dat");
    EXPECT_EQ(generated_weights_text(count), shipped) << count;
  }
}

TEST_F(WeightVectors, ExtremeVectorsGetTheWeightedSumWhateverTheConfiguredType) {
  for (const int configured : {1, 3}) {
    settings.Fun_type = ScalarizingType{configured};
    // assign_fun_types gets only the population, so the number of slots in use has to reach it
    // through the settings.
    settings.subproblem_count = load("1 0\n0 1\n0.5 0.5\n");
    ASSERT_EQ(settings.subproblem_count, 3);
    assign_fun_types(population);
    EXPECT_EQ(fun_type_number(population[0].fun_type), 2) << "Fun_type " << configured;
    EXPECT_EQ(fun_type_number(population[1].fun_type), 2) << "Fun_type " << configured;
    EXPECT_EQ(fun_type_number(population[2].fun_type), configured);
  }
}

TEST_F(WeightVectors, OnlyAFieldEqualToExactlyOneSelectsTheWeightedSum) {
  struct Case {
    const char* field;
    bool exactly_one;
  };
  // The parsed value decides, not the spelling: 1, 1.0 and 1e0 are the same double. 1.0000000001
  // is still distinct from 1 in a double, and -1.0 shows that no absolute value is taken.
  const Case cases[] = {{"1.0", true},     {"1", true},     {"1e0", true},
                        {"0.9999", false}, {"-1.0", false}, {"1.0000000001", false}};
  for (const Case& c : cases) {
    settings.Fun_type = ScalarizingType{3};
    settings.subproblem_count = load(std::string("0 ") + c.field + "\n");
    ASSERT_EQ(settings.subproblem_count, 1) << c.field;
    assign_fun_types(population);
    EXPECT_EQ(population[0].weight[1] == 1.0, c.exactly_one) << c.field;
    EXPECT_EQ(fun_type_number(population[0].fun_type), c.exactly_one ? 2 : 3) << c.field;
  }
}

TEST_F(WeightVectors, FieldsBeyondTheObjectiveCountAreIgnored) {
  ASSERT_EQ(load("0.25 0.75 9 9 9\n"), 1);
  EXPECT_EQ(population[0].weight[0], 0.25);
  EXPECT_EQ(population[0].weight[1], 0.75);
  // The surplus 9s are neither stored in the unused components nor reported.
  EXPECT_EQ(population[0].weight[2], 0.0);
  EXPECT_EQ(population[0].weight[3], 0.0);
  EXPECT_EQ(stderr_text, "");
}

// A reader that stored a vector only on meeting a line break would return 2 for the first ending.
TEST_F(WeightVectors, EachLineBecomesTheNextSubproblemWithOrWithoutAFinalLineBreak) {
  for (const std::string ending : {"", "\n"}) {
    ASSERT_EQ(load("0 1\n0.25 0.75\n0.5 0.5" + ending), 3) << "ending '" << ending << "'";
    EXPECT_EQ(population[0].weight[1], 1.0);
    EXPECT_EQ(population[1].weight[0], 0.25);
    EXPECT_EQ(population[2].weight[0], 0.5);
    EXPECT_EQ(population[2].weight[1], 0.5);
    EXPECT_EQ(stderr_text, "");
  }
}

TEST_F(WeightVectors, BlankAndWhiteSpaceLinesStoreNothing) {
  ASSERT_EQ(load("\n   \t \n0.25 0.75\n\n \n0.75 0.25\n\n"), 2);
  EXPECT_EQ(population[0].weight[0], 0.25);
  EXPECT_EQ(population[1].weight[0], 0.75);
  EXPECT_EQ(stderr_text, "");
}

// Were the carriage return kept in the field, 1.0 would fail as a number, and the third line would
// be reported as short instead of passing as blank.
TEST_F(WeightVectors, CarriageReturnsBeforeLineFeedsAreWhiteSpace) {
  settings.Fun_type = ScalarizingType{3};
  settings.subproblem_count = load("0.25 0.75\r\n0 1.0\r\n\r\n");
  ASSERT_EQ(settings.subproblem_count, 2);
  assign_fun_types(population);
  EXPECT_EQ(population[0].weight[1], 0.75);
  EXPECT_EQ(population[1].weight[1], 1.0);
  EXPECT_EQ(fun_type_number(population[1].fun_type), 2);
  EXPECT_EQ(stderr_text, "");
}

TEST_F(WeightVectors, LongFieldsAreReadWholeAndConvertedAsAtofDoes) {
  // Forty characters whose value lies in the last two: a fixed 19-character field would read 0.
  const std::string padded = "0000000000000000000000000000000000000.25";
  const std::string long_digits = "0.7500000000000000000000000000000000001";
  ASSERT_EQ(padded.size(), 40u);
  ASSERT_EQ(load(padded + " " + long_digits + "\n"), 1);
  EXPECT_EQ(population[0].weight[0], 0.25);
  EXPECT_EQ(population[0].weight[0], std::atof(padded.c_str()));
  EXPECT_EQ(population[0].weight[1], std::atof(long_digits.c_str()));
  EXPECT_EQ(stderr_text, "");
}

// Every field used must be wholly a number; what strtod reads in full is read as it reads it.
TEST_F(WeightVectors, FieldsAreReadStrictlyAndWhatStrtodReadsInFullStaysAccepted) {
  struct Case {
    std::string line;
    double first;       // the first weight when the line is accepted
    std::string error;  // the message after "<file>: line 2: ", or empty when accepted
  };
  // A hexadecimal 0x1p-2 is 1 * 2^-2 = 0.25. In 1e, strtod stops after the 1, so the field is not
  // read in full and is refused. Fields after the second are not examined, so text there does no
  // harm. Messages write control bytes as escapes and cut an overlong field to its first 40
  // characters.
  const Case cases[] = {
      {"2.5e-1 0.75", 0.25, ""},
      {"0x1p-2 0.75", 0.25, ""},
      {"+0.25 0.75", 0.25, ""},
      {"0.25\t0.75\r", 0.25, ""},
      {"0.25 0.75 7", 0.25, ""},
      {"0.25 0.75 7 8 not-a-number", 0.25, ""},
      {"0.5abc 0.5", 0, "weight '0.5abc' is not a number"},
      {"0,5 0.5", 0, "weight '0,5' is not a number"},
      {"half 0.5", 0, "weight 'half' is not a number"},
      {"1e 0.5", 0, "weight '1e' is not a number"},
      {"0.5 0.5\x1b[31m", 0, "weight '0.5\\x1b[31m' is not a number"},
      {std::string(5000, '1') + " 0.5", 0,
       "weight '" + std::string(40, '1') + "...' is longer than 4095 characters"},
  };
  for (const Case& c : cases) {
    // The count of problems adds up over loads, and each refused line has to account for exactly
    // one.
    diagnostics = Diagnostics{};
    // The line under test stands between two good ones. When it is refused, the count is 2 and the
    // third line's 0.75 moves into slot 1, which shows that reading goes on without leaving a gap.
    const int count = load("0.5 0.5\n" + c.line + "\n0.75 0.25\n");
    if (c.error.empty()) {
      ASSERT_EQ(count, 3) << c.line;
      EXPECT_EQ(population[1].weight[0], c.first) << c.line;
      EXPECT_EQ(population[1].weight[1], 0.75) << c.line;
      EXPECT_EQ(stderr_text, "") << c.line;
    } else {
      ASSERT_EQ(count, 2) << c.line;
      EXPECT_EQ(population[1].weight[0], 0.75) << c.line;
      EXPECT_EQ(stderr_text, file_name + ": line 2: " + c.error + "\n") << c.line;
      EXPECT_EQ(diagnostics.problem_count, 1) << c.line;
    }
  }
}

TEST_F(WeightVectors, AByteOrderMarkAtTheStartIsSkippedAndAPartialOneIsText) {
  // The literal is split after the mark because a hexadecimal escape takes in every hex digit that
  // follows, and the 0 of 0.25 would become part of it.
  ASSERT_EQ(load("\xEF\xBB\xBF"
                 "0.25 0.75\n0.75 0.25\n"),
            2);
  EXPECT_EQ(population[0].weight[0], 0.25);
  EXPECT_EQ(stderr_text, "");
  // Two of the mark's three bytes stay in the first field, which then fails as a number. The first
  // line is lost and only the second is stored.
  ASSERT_EQ(load("\xEF\xBB"
                 "0.25 0.75\n0.75 0.25\n"),
            1);
  EXPECT_EQ(stderr_text, file_name + ": line 1: weight '\\xef\\xbb0.25' is not a number\n");
}

TEST_F(WeightVectors, AnEndlessLineCostsOnlyItsFirstFields) {
  // 64 MB on one line after the two weights: read in pieces, kept no further than four fields.
  std::string text = "0.25 0.75 ";
  text.append(std::size_t{64} << 20, 'x');
  text += "\n0.75 0.25\n";
  // The run of x is a third field and therefore ignored, but its line break must still be found,
  // or the second vector would be swallowed with it.
  ASSERT_EQ(load(text), 2);
  EXPECT_EQ(population[1].weight[0], 0.75);
  EXPECT_EQ(stderr_text, "");
}

// A line with fewer fields than objectives is dropped whole, not filled up with zeros, and the
// next vector takes its slot.
TEST_F(WeightVectors, AShortLineIsReportedWithItsFileAndLineAndStoresNothing) {
  ASSERT_EQ(load("0.25 0.75\n0.5\n0.75 0.25\n"), 2);
  EXPECT_EQ(population[1].weight[0], 0.75);
  EXPECT_EQ(stderr_lines, 1);
  EXPECT_NE(stderr_text.find(file_name), std::string::npos) << stderr_text;
  EXPECT_NE(stderr_text.find("line 2"), std::string::npos) << stderr_text;
  EXPECT_EQ(stdout_text, "");
  EXPECT_EQ(diagnostics.problem_count, 1);
}

TEST_F(WeightVectors, VectorsBeyondTheCapacityAreIgnoredWithOneReport) {
  std::string text;
  // Each vector carries its line index, so 999 in the last slot shows that the first 1000 are kept
  // and the one holding 1000 is dropped.
  for (int line = 0; line < 1001; ++line) text += std::to_string(line) + " 1\n";
  ASSERT_EQ(load(text), 1000);
  EXPECT_EQ(population[999].weight[0], 999.0);
  EXPECT_EQ(stderr_lines, 1);
  EXPECT_NE(stderr_text.find(file_name), std::string::npos) << stderr_text;
}

// The report depends on meeting a 1001st vector, not on filling the last slot.
TEST_F(WeightVectors, ExactlyTheCapacityIsAcceptedSilently) {
  std::string text;
  for (int line = 0; line < 1000; ++line) text += "0.5 0.5\n";
  EXPECT_EQ(load(text), 1000);
  EXPECT_EQ(stderr_text, "");
}

TEST_F(WeightVectors, AMissingFilePrintsFailedToOpenOnStandardOutputAndTheReasonOnStandardError) {
  // The relative name is looked up in the scratch directory, where this test writes no file. Both
  // messages quote the name as it was passed.
  const WorkingDirectory here(dir.path());
  CapturedStream out(std::cout);
  CapturedStream err(std::cerr);
  EXPECT_EQ(load_weights("weights/2d150.dat", population), 0);
  EXPECT_EQ(out.text(), "failed to open weights/2d150.dat\n");
  EXPECT_EQ(err.text(), "weights/2d150.dat: cannot open: No such file or directory\n");
  EXPECT_EQ(diagnostics.problem_count, 1);
}

// A FIFO without a writer would hold a plain open forever; a directory reads as nothing.
TEST_F(WeightVectors, APathThatIsNotARegularFileIsRefusedWithoutWaiting) {
  const WorkingDirectory here(dir.path());
  std::filesystem::create_directory("weights");
  // The owner may read and write the FIFO, so it is refused for its type and not for its
  // permissions.
  ASSERT_EQ(mkfifo("weights/2d150.dat", 0600), 0);
  std::filesystem::create_directory("weights/2d200.dat");
  // The reason names the type found. /dev/zero never reports an end of file, so reading it until
  // the end would not finish.
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"weights/2d150.dat", "a FIFO"},
               {"weights/2d200.dat", "a directory"},
               {"/dev/zero", "a device"}};
  for (const auto& c : cases) {
    CapturedStream out(std::cout);
    CapturedStream err(std::cerr);
    EXPECT_EQ(load_weights(c.name, population), 0);
    EXPECT_EQ(out.text(), std::string("failed to open ") + c.name + "\n");
    EXPECT_EQ(err.text(),
              std::string(c.name) + ": cannot open: " + c.reason + ", not a regular file\n");
  }
}

// The result is 0, as for a file that cannot be opened, but standard output stays empty because
// the file did open.
TEST_F(WeightVectors, AFileWithoutAnyVectorIsReported) {
  for (const std::string text : {"", "\n\n  \n"}) {
    diagnostics = Diagnostics{};
    EXPECT_EQ(load(text), 0);
    EXPECT_EQ(stderr_lines, 1) << "text '" << text << "'";
    EXPECT_NE(stderr_text.find(file_name), std::string::npos) << stderr_text;
    EXPECT_EQ(stdout_text, "");
    EXPECT_EQ(diagnostics.problem_count, 1);
  }
}

// strtod reads nan and inf in full, so the check that a field is wholly a number lets them pass;
// they need a check of their own.
TEST_F(WeightVectors, NonFiniteFieldsAreReported) {
  for (const std::string field : {"nan", "inf", "-inf"}) {
    load(field + " 0.5\n0.5 0.5\n");
    EXPECT_EQ(stderr_lines, 1) << field;
    EXPECT_NE(stderr_text.find(file_name), std::string::npos) << stderr_text;
    EXPECT_NE(stderr_text.find("line 1"), std::string::npos) << stderr_text;
    EXPECT_NE(stderr_text.find(field), std::string::npos) << stderr_text;
  }
}

// Slots are used again by later loads, so a schedule or objectives left from before must not
// appear to belong to the new vector.
TEST_F(WeightVectors, LoadingClearsTheCurrentScheduleOfEachStoredSlot) {
  population[0].current.sequence[3] = 7;
  population[0].current.objectives[1] = 9;
  ASSERT_EQ(load("0.5 0.5\n"), 1);
  EXPECT_EQ(population[0].current.sequence[3], 0);
  EXPECT_EQ(population[0].current.objectives[1], 0);
}

TEST(EuclideanNorm, SumsSquaresOfTheUsedComponents) {
  // This test has no fixture, so it resets the state itself to get the preset's two objectives.
  reset_process_state();
  // The 100s lie beyond the objective count: 9 + 16 = 25 gives 5, and with three components 4 + 9
  // + 36 = 49 gives 7.
  EXPECT_EQ(euclidean_norm({3.0, 4.0, 100.0, 100.0}), 5.0);
  settings.preset.objective_count = 3;
  EXPECT_EQ(euclidean_norm({2.0, 3.0, 6.0, 100.0}), 7.0);
  settings.preset.objective_count = 2;
  // The distance is the norm of the difference (3, 4).
  EXPECT_EQ(weight_distance({0.0, 1.0}, {3.0, 5.0}), 5.0);
  EXPECT_EQ(weight_distance({0.25, 0.75}, {0.25, 0.75}), 0.0);
}

}  // namespace

}  // namespace karvo

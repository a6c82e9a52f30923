/*
 * Reads small flow-shop instances written as text and compares the resulting FlowshopInstance
 * field by field, or the exact error message when the text is malformed. Most cases pass strings
 * to read_instance_text with a format, a shape, an optional due-date seed and an output instance;
 * an empty returned string means success. One three-job fixture exists in several layouts, so its
 * times, due dates and weights can be compared across the readers and the two writers. Other cases
 * replay a TaillardStream by hand to pin which draws become due dates and weights, hold checksums
 * to recorded values, and read real files to cover paths that must be refused.
 */
#include "problem/instance_formats.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "problem/instance_loading.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {
namespace {

using Values = std::vector<std::int32_t>;

// One instance of 3 jobs on 2 machines, times (54, 79), (83, 3), (15, 11), in each layout.
const Values fixture_times{54, 79, 83, 3, 15, 11};
// Differs from the seed 873654221 in the Taillard fixture's header on purpose of the comparison
// below: when both are present, equal due dates show that the seed passed by the caller wins over
// the header's.
constexpr std::int32_t fixture_seed = 12345;

// This layout has one line per machine, whereas processing_times is stored job by job. The first
// line, 54 83 15, is machine 0 for all three jobs, so a reader must transpose it to get 54, 79,
// 83, 3, 15, 11. The failure cases search for exact runs of blanks in this text, so changing its
// spacing can break them.
constexpr const char* taillard_fixture =
    "number of jobs, number of machines, initial seed, upper bound and lower bound :\n"
    "           3           2   873654221         150         140\n"
    "processing times :\n"
    " 54 83 15\n"
    " 79  3 11\n";

// Each line is a job, given as machine number and time in turn, with machines counted from 0. The
// layout holds no due dates, so reading it needs a seed.
constexpr const char* pairs_fixture =
    "3 2\n"
    "0 54 1 79\n"
    "0 83 1 3\n"
    "0 15 1 11\n";

// There is no header, so the caller must supply the shape. With 3 jobs on 2 machines the reader
// takes 3 * 2 times and then 3 due dates, 9 integers in all; weights are an optional further line.
constexpr const char* karvo_fixture =
    "54 79\n"
    "83 3\n"
    "15 11\n"
    "100 90 30\n";

// The same instance with due dates 100, 90, 30 and weights 3, 1, 10 in the due-date layout of
// the DD_Ta files.
constexpr const char* reldue_fixture =
    "3 2\n"
    "0 54 1 79\n"
    "0 83 1 3\n"
    "0 15 1 11\n"
    "Reldue\n"
    "-1 100 -1 3\n"
    "-1 90 -1 1\n"
    "-1 30 -1 10\n";

// An instance the readers must leave alone when they fail.
FlowshopInstance untouched() {
  // The count 7 matches none of the fixtures, which have 3 jobs, so a reader that stored its
  // header before failing would be noticed.
  FlowshopInstance instance;
  instance.job_count = 7;
  return instance;
}

// The pairs and Taillard texts get the same explicit seed and must draw the same due dates as the
// expected instance. The third text is produced by format_karvo_instance, so this also checks that
// the writer's output can be read back. That text already lists the due dates, so it is read with
// no seed, and its shape is passed as {3, 2}.
TEST(InstanceFormats, TheThreeLayoutsOfOneInstanceReadAlike) {
  FlowshopInstance expected;
  expected.job_count = 3;
  expected.machine_count = 2;
  expected.processing_times = fixture_times;
  // The shape and the times are filled in before this call, because the draw works on the instance
  // it is given.
  draw_due_dates(fixture_seed, expected);

  FlowshopInstance from_pairs;
  EXPECT_EQ(read_instance_text(pairs_fixture, InstanceFormat::pairs, {}, fixture_seed, from_pairs),
            "");
  FlowshopInstance from_taillard;
  EXPECT_EQ(read_instance_text(taillard_fixture, InstanceFormat::taillard, {}, fixture_seed,
                               from_taillard),
            "");
  FlowshopInstance from_karvo;
  EXPECT_EQ(read_instance_text(format_karvo_instance(expected), InstanceFormat::karvo, {3, 2},
                               std::nullopt, from_karvo),
            "");
  for (const FlowshopInstance* read : {&from_pairs, &from_taillard, &from_karvo}) {
    EXPECT_EQ(read->job_count, 3);
    EXPECT_EQ(read->machine_count, 2);
    EXPECT_EQ(read->processing_times, expected.processing_times);
    EXPECT_EQ(read->due_dates, expected.due_dates);
  }
}

TEST(InstanceFormats, TaillardLayoutWithoutSeedContinuesTheHeaderSeedsStream) {
  // A Taillard file of ta021 gives the shipped 20-job instance, due dates included.
  const FlowshopInstance generated = generate_taillard_instance(*find_taillard("ta021"));
  // The capitals and the carriage returns differ from the fixture's header, so the reader has to
  // accept either letter case and Windows line ends.
  std::string text =
      "Number of jobs, number of machines, initial seed, upper bound and lower bound :\r\n"
      "  20  20   479340445   2297   1911\r\n"
      "PROCESSING TIMES :\r\n";
  // The outer loop runs over machines and the inner one over jobs, which turns the job-by-job
  // array into the file's machine lines. For example job 2 on machine 3, at index 2 * 20 + 3 = 43,
  // becomes the third number of the fourth line.
  for (int k = 0; k < 20; ++k) {
    for (int j = 0; j < 20; ++j) {
      text += "  " + std::to_string(generated.processing_times[j * 20 + k]);
    }
    text += "\r\n";
  }
  FlowshopInstance from_taillard;
  // With no seed passed, the due dates have to come from the header's seed. ASSERT stops the test
  // here on a failed read, since the comparisons below would then say nothing useful.
  ASSERT_EQ(read_instance_text(text, InstanceFormat::taillard, {}, std::nullopt, from_taillard),
            "");
  FlowshopInstance shipped;
  // KARVO_SOURCE_DIR must expand to a string literal, because it is joined to the rest of the path
  // by literal concatenation.
  ASSERT_EQ(read_instance_file(KARVO_SOURCE_DIR "/experiment/instances/20job20machine_instance.dat",
                               InstanceFormat::karvo, {20, 20}, std::nullopt, shipped),
            "");
  EXPECT_EQ(from_taillard.processing_times, shipped.processing_times);
  EXPECT_EQ(from_taillard.due_dates, shipped.due_dates);

  // The file's times are taken as they stand, whatever the seed would draw.
  FlowshopInstance small;
  ASSERT_EQ(read_taillard_instance(taillard_fixture, std::nullopt, small), "");
  EXPECT_EQ(small.processing_times, fixture_times);
  // The generator is used for its shape; its times are then replaced by the fixture's. The stream
  // is advanced by 3 * 2 = 6 draws, one for each time the generator would have taken, even though
  // the file's times were not drawn. The due dates start at the seventh draw, so skipping a
  // different number would shift every one of them.
  FlowshopInstance drawn = generate_taillard_instance(3, 2, 873654221);
  drawn.processing_times = fixture_times;
  TaillardStream stream(873654221);
  for (int draw = 0; draw < 6; ++draw) stream.next_fraction();
  draw_due_dates(stream, drawn);
  EXPECT_EQ(small.due_dates, drawn.due_dates);
}

// Weights are written differently in each layout: beside each due date after the word Reldue, as a
// last line after the 9 integers, or in a section with its own heading after the due dates. All
// three must give the same values and set weights_given. In the Taillard text the listed due dates
// take the place of those the header's seed would give.
TEST(InstanceFormats, DueDatesAndWeightsReadAlikeInTheLayoutsThatCarryThem) {
  const Values due_dates{100, 90, 30};
  const Values weights{3, 1, 10};
  FlowshopInstance from_reldue;
  ASSERT_EQ(
      read_instance_text(reldue_fixture, InstanceFormat::reldue, {}, std::nullopt, from_reldue),
      "");
  FlowshopInstance from_karvo;
  ASSERT_EQ(read_instance_text(std::string(karvo_fixture) + "3 1 10\n", InstanceFormat::karvo,
                               {3, 2}, std::nullopt, from_karvo),
            "");
  FlowshopInstance from_taillard;
  ASSERT_EQ(read_instance_text(
                std::string(taillard_fixture) + "due dates :\n100 90 30\nweights :\n3 1 10\n",
                InstanceFormat::taillard, {}, std::nullopt, from_taillard),
            "");
  for (const FlowshopInstance* read : {&from_reldue, &from_karvo, &from_taillard}) {
    EXPECT_EQ(read->processing_times, fixture_times);
    EXPECT_EQ(read->due_dates, due_dates);
    EXPECT_EQ(read->weights, weights);
    EXPECT_TRUE(read->weights_given);
    // Each writer's text reads back as the same data.
    FlowshopInstance again;
    // No shape is passed here, as this layout states it on its first line; the other writer's text
    // has no such line and needs {3, 2} below.
    ASSERT_EQ(read_instance_text(format_reldue_instance(*read), InstanceFormat::reldue, {},
                                 std::nullopt, again),
              "");
    EXPECT_EQ(again.weights, weights);
    ASSERT_EQ(read_instance_text(format_karvo_instance(*read), InstanceFormat::karvo, {3, 2},
                                 std::nullopt, again),
              "");
    EXPECT_EQ(again.weights, weights);
  }
}

// Covers both sources of weights that the data leave out. In both, weights_given stays false,
// which is what separates these from weights read from a file, even when the values happen to be
// equal.
TEST(InstanceFormats, WeightsTheDataDoNotGiveAreOneOrContinueTheDueDatesStream) {
  // A file that lists its due dates and no weights: every weight 1, not given.
  FlowshopInstance from_karvo;
  ASSERT_EQ(
      read_instance_text(karvo_fixture, InstanceFormat::karvo, {3, 2}, std::nullopt, from_karvo),
      "");
  EXPECT_EQ(from_karvo.weights, (Values{1, 1, 1}));
  EXPECT_FALSE(from_karvo.weights_given);
  // Due dates drawn from a seed: the weights are the next draws, 1 + floor(10 u) each.
  FlowshopInstance from_pairs;
  ASSERT_EQ(read_instance_text(pairs_fixture, InstanceFormat::pairs, {}, fixture_seed, from_pairs),
            "");
  // The first three fractions go to the due dates, one per job, so the weights begin at the
  // fourth. The cast drops the decimals: a fraction of 0.37 gives 3.7, then 3, then weight 4.
  // Fractions from 0 up to but not including 1 therefore give weights 1 to 10.
  TaillardStream stream(fixture_seed);
  for (int job = 0; job < 3; ++job) stream.next_fraction();
  Values drawn;
  for (int job = 0; job < 3; ++job) {
    drawn.push_back(1 + static_cast<std::int32_t>(stream.next_fraction() * 10.0));
  }
  EXPECT_EQ(from_pairs.weights, drawn);
  EXPECT_FALSE(from_pairs.weights_given);
  for (const std::int32_t w : generate_taillard_instance(*find_taillard("ta111")).weights) {
    EXPECT_GE(w, 1);
    EXPECT_LE(w, 10);
  }
}

// The checksums a results folder recorded before instances had weights (karvo_sweep of commit
// 935f25b on ta021 and on a pairs file of due-date seed 77): weights that follow from the rest
// are not hashed, so such a folder is still accepted; weights that come with the data are.
TEST(InstanceChecksum, ChecksumsRecordedBeforeWeightsStillHold) {
  // The weights themselves are not changed between the two checks on this instance. Setting
  // weights_given alone has to alter the checksum, so the flag decides whether weights are hashed.
  // The expected strings must stay as they are: a change in what is hashed, or in how, would make
  // stored results stop matching.
  FlowshopInstance ta021 = generate_taillard_instance(*find_taillard("ta021"));
  EXPECT_EQ(instance_checksum(ta021), "1e8c1f8861089590");
  FlowshopInstance pairs;
  ASSERT_EQ(
      read_instance_text("2 3\n0 5 1 2 2 9\n0 1 1 1 2 4\n", InstanceFormat::pairs, {}, 77, pairs),
      "");
  EXPECT_EQ(instance_checksum(pairs), "7cd074c472f96436");
  ta021.weights_given = true;
  EXPECT_NE(instance_checksum(ta021), "1e8c1f8861089590");
}

// One malformed input with the arguments it is read with and the exact message expected. An empty
// shape is used for layouts that state their own size, an empty seed means none is passed, and
// label tells the cases apart in a failure report.
struct FailureCase {
  const char* label;
  InstanceFormat format;
  std::string text;
  InstanceShape shape;
  std::optional<std::int32_t> seed;
  std::string message;
};

// Changes the first occurrence only and works on a copy, so the fixture stays intact for later
// cases. The searched text must be present: otherwise find gives npos and replace throws
// std::out_of_range. Being first matters: "3 2" in the pairs text hits the header, and "1 3" hits
// the end of the second job's line.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(InstanceFormats, SaysInOneLineWhatIsWrongAndLeavesTheInstanceAlone) {
  const std::string taillard = taillard_fixture;
  const std::string pairs = pairs_fixture;
  const std::string karvo = karvo_fixture;
  const std::string reldue = reldue_fixture;
  const std::string taillard_header_wanted =
      "expected the header 'number of jobs, number of machines, initial seed, upper bound and "
      "lower bound :'";
  constexpr InstanceFormat as_karvo = InstanceFormat::karvo;
  constexpr InstanceFormat as_taillard = InstanceFormat::taillard;
  constexpr InstanceFormat as_pairs = InstanceFormat::pairs;
  const FailureCase cases[] = {
      // The project's layout.
      {"karvo truncated",
       as_karvo,
       karvo.substr(0, 14),
       {3, 2},
       {},
       "expected 9 integers, read 5 (end of file)"},
      {"karvo garbled",
       as_karvo,
       replaced(karvo, "83", "8x3"),
       {3, 2},
       {},
       "expected 9 integers, read 3 (stopped at 'x3')"},
      {"karvo surplus",
       as_karvo,
       karvo + "7\n",
       {3, 2},
       {},
       "line 5: unexpected text after the 9 integers of 3 jobs on 2 machines and their due dates "
       "(only a line of 3 weights may follow them)"},
      {"karvo one job", as_karvo, karvo, {1, 2}, {}, "jobs must be 2 to 1000, found 1"},
      {"karvo no machine", as_karvo, karvo, {3, 0}, {}, "machines must be 1 to 100, found 0"},
      {"karvo with a seed",
       as_karvo,
       karvo,
       {3, 2},
       5,
       "a due-date seed does not apply: the file carries its due dates"},
      // Taillard's layout.
      {"taillard empty",
       as_taillard,
       "",
       {},
       {},
       "expected the header 'number of jobs, number of "
       "machines, initial seed, upper bound and lower bound :' (end of file)"},
      {"taillard truncated",
       as_taillard,
       taillard.substr(0, taillard.size() - 6),
       {},
       {},
       "line 5: expected 3 processing times, found 1"},
      {"taillard missing a machine",
       as_taillard,
       taillard.substr(0, taillard.size() - 10),
       {},
       {},
       "expected 2 lines of processing times, found 1 (end of file)"},
      {"taillard garbled time",
       as_taillard,
       replaced(taillard, "  3 11", "  3.5 11"),
       {},
       {},
       "line 5: '3.5' is not an integer"},
      {"taillard no header",
       as_taillard,
       taillard.substr(taillard.find('\n') + 1),
       {},
       {},
       "line 1: " + taillard_header_wanted},
      {"taillard short header",
       as_taillard,
       replaced(taillard, "150         140", ""),
       {},
       {},
       "line 2: expected 5 numbers (jobs, machines, seed, upper bound, lower bound), found 3"},
      {"taillard huge",
       as_taillard,
       replaced(taillard, "  3  ", "  3000000  "),
       {},
       {},
       "line 2: jobs must be 2 to 1000, found 3000000"},
      {"taillard seed beyond 32 bits",
       as_taillard,
       replaced(taillard, "873654221", "9873654221"),
       {},
       {},
       "line 2: '9873654221' is beyond 32 bits"},
      {"taillard seed zero",
       as_taillard,
       replaced(taillard, "873654221", "0"),
       {},
       {},
       "line 2: seed 0 is outside 1 to 2147483646"},
      {"taillard bad due-date seed",
       as_taillard,
       taillard,
       {},
       -4,
       "due-date seed -4 is outside 1 to 2147483646"},
      {"taillard no times line",
       as_taillard,
       replaced(taillard, "processing times :", "times"),
       {},
       {},
       "line 3: expected 'processing times :'"},
      {"taillard second instance",
       as_taillard,
       taillard + "\n" + taillard,
       {},
       {},
       "line 7: unexpected text after the 2 lines of processing times (one instance per file)"},
      // "machine time" pairs.
      {"pairs truncated",
       as_pairs,
       pairs.substr(0, pairs.size() - 3),
       {},
       fixture_seed,
       "line 4: expected 2 'machine time' pairs (4 numbers), found 3"},
      {"pairs missing a job",
       as_pairs,
       pairs.substr(0, pairs.rfind("0 15")),
       {},
       fixture_seed,
       "expected 3 job lines, found 2 (end of file)"},
      {"pairs garbled",
       as_pairs,
       replaced(pairs, "83", "eighty"),
       {},
       fixture_seed,
       "line 3: 'eighty' is not an integer"},
      {"pairs no header",
       as_pairs,
       pairs.substr(pairs.find('\n') + 1),
       {},
       fixture_seed,
       "line 1: expected 'jobs machines'"},
      {"pairs machine out of range",
       as_pairs,
       replaced(pairs, "1 3", "2 3"),
       {},
       fixture_seed,
       "line 3: machine 2 is out of range 0 to 1"},
      {"pairs machines out of order",
       as_pairs,
       replaced(pairs, "0 83 1 3", "1 3 0 83"),
       {},
       fixture_seed,
       "line 3: machine 1 where machine 0 was expected (machines in order)"},
      {"pairs too many machines",
       as_pairs,
       replaced(pairs, "3 2", "3 101"),
       {},
       fixture_seed,
       "line 1: machines must be 1 to 100, found 101"},
      {"pairs without a seed",
       as_pairs,
       pairs,
       {},
       {},
       "a due-date seed is needed: the format carries no due dates"},
      {"pairs surplus job",
       as_pairs,
       pairs + "0 1 1 1\n",
       {},
       fixture_seed,
       "line 5: unexpected text after the 3 job lines"},
      // A negative time, in every layout, at its job and machine.
      {"karvo negative time",
       as_karvo,
       replaced(karvo, "83 3", "83 -3"),
       {3, 2},
       {},
       "job 2, machine 2: processing time -3 is negative"},
      {"taillard negative time",
       as_taillard,
       replaced(taillard, " 79  3 11", " 79  3 -11"),
       {},
       {},
       "job 3, machine 2: processing time -11 is negative"},
      {"pairs negative time",
       as_pairs,
       replaced(pairs, "0 83", "0 -83"),
       {},
       fixture_seed,
       "job 2, machine 1: processing time -83 is negative"},
      // The due-date layout of the DD_Ta files.
      {"reldue without the word",
       InstanceFormat::reldue,
       replaced(reldue, "Reldue", "Due"),
       {},
       {},
       "line 5: expected the word Reldue"},
      {"reldue short",
       InstanceFormat::reldue,
       reldue.substr(0, reldue.size() - 12),
       {},
       {},
       "expected 3 lines '-1 due_date -1 weight', found 2 (end of file)"},
      {"reldue without its -1",
       InstanceFormat::reldue,
       replaced(reldue, "-1 90 -1", "0 90 -1"),
       {},
       {},
       "line 7: expected '-1 due_date -1 weight', found 0 and -1 for the -1s"},
      {"reldue negative weight",
       InstanceFormat::reldue,
       replaced(reldue, "-1 1\n", "-1 -1\n"),
       {},
       {},
       "line 7: weight -1 is negative; weights must be 0 or more"},
      {"reldue surplus",
       InstanceFormat::reldue,
       reldue + "-1 5 -1 5\n",
       {},
       {},
       "line 9: unexpected text after the 3 lines of due dates and weights (one instance per "
       "file)"},
      {"reldue with a seed",
       InstanceFormat::reldue,
       reldue,
       {},
       fixture_seed,
       "a due-date seed does not apply: the file carries its due dates"},
      {"karvo negative weight",
       as_karvo,
       karvo + "3 -2 1\n",
       {3, 2},
       {},
       "line 5: weight -2 is negative; weights must be 0 or more"},
      {"taillard weights short",
       as_taillard,
       taillard + "due dates :\n1 2 3\nweights :\n1 2\n",
       {},
       {},
       "line 9: expected 3 weights, found 2"},
      {"pairs times too large",
       as_pairs,
       replaced(pairs, "0 54", "0 1073741800"),
       {},
       fixture_seed,
       "times too large: the processing times and the largest due date add up to more than "
       "1073741823"},
  };
  // Each case starts from a fresh instance, so one reader's partial write cannot hide or cause
  // another's failure. EXPECT rather than ASSERT lets the remaining cases run after a mismatch.
  for (const FailureCase& c : cases) {
    FlowshopInstance instance = untouched();
    EXPECT_EQ(read_instance_text(c.text, c.format, c.shape, c.seed, instance), c.message)
        << c.label;
    EXPECT_EQ(instance.job_count, 7) << c.label;
    // Together with the unchanged count, this catches a reader that fills in times before it has
    // accepted the whole text.
    EXPECT_TRUE(instance.processing_times.empty()) << c.label;
  }
}

// Opening a FIFO for reading normally waits until a writer appears, and none ever does here, so a
// reader that opened it plainly would hang the test instead of failing it.
TEST(InstanceFormats, FileReaderRefusesWhatIsNoRegularFileWithoutBlocking) {
  TemporaryDirectory directory;
  const std::string fifo = (directory.path() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (directory.path() / "large.dat").string();
  // Writes an empty file and then extends it to one byte past the limit, the smallest size that
  // must be refused, without building the contents in memory.
  std::filesystem::resize_file(directory.write("large.dat", ""), max_instance_file_bytes + 1);
  // A valid file among the refused ones shows that the checks still let an ordinary file through;
  // its expected message is empty.
  const std::string good = directory.write("good.dat", karvo_fixture).string();
  struct Case {
    std::string path;
    const char* message;
  };
  const Case cases[] = {
      {(directory.path() / "missing.dat").string(), "cannot open: No such file or directory"},
      {directory.path().string(), "cannot open: a directory, not a regular file"},
      {fifo, "cannot open: a FIFO, not a regular file"},
      {"/dev/null", "cannot open: a device, not a regular file"},
      {large, "cannot read: larger than 67108864 bytes"},
      {good, ""},
  };
  for (const Case& c : cases) {
    FlowshopInstance instance;
    EXPECT_EQ(read_instance_file(c.path, InstanceFormat::karvo, {3, 2}, std::nullopt, instance),
              c.message)
        << c.path;
  }
}

}  // namespace
}  // namespace karvo

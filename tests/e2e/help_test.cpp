// --help and -h make KARVO and KARVO_timed print what they do and which files they read and
// write, and do nothing else; every other argument is ignored, so the sweep runs as without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/program_runner.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;

namespace {

const fs::path golden_directory = KARVO_GOLDEN_DIRECTORY;

// One row per program; the first two tests loop over these rows, so a program added to the table
// gets the help checks and the ignored-argument run together.
struct ProgramUnderTest {
  std::string name;
  fs::path path;
  // Paths relative to the working directory, spelled as the help text must print them: each is
  // searched for there with two spaces before it.
  std::vector<std::string> files;  // every file its runs read or write
  // Bare file names, because the same name is looked up below ParetoFront in the scratch directory
  // and directly in the golden folder.
  std::vector<std::string> fronts;
  // Decides two checks: whether the help may mention TimeLOG at all, and whether a sweep must
  // leave its log file.
  bool logs_time;
};

// Each front stands twice, with its folder in `files` and without it in `fronts`, so a change of a
// front's name has to be made in both lists.
const std::vector<ProgramUnderTest> programs = {
    {"KARVO",
     KARVO_PROGRAM,
     {"instances/20job20machine_instance.dat", "instances/40job20machine_instance.dat",
      "instances/60job20machine_instance.dat", "instances/80job20machine_instance.dat",
      "weights/2d150.dat", "ParetoFront/flowshop_KARVO_F3_20_1.dat",
      "ParetoFront/flowshop_KARVO_F3_40_1.dat", "ParetoFront/flowshop_KARVO_F3_60_1.dat",
      "ParetoFront/flowshop_KARVO_F3_80_1.dat"},
     {"flowshop_KARVO_F3_20_1.dat", "flowshop_KARVO_F3_40_1.dat", "flowshop_KARVO_F3_60_1.dat",
      "flowshop_KARVO_F3_80_1.dat"},
     false},
    {"KARVO_timed",
     KARVO_TIMED_PROGRAM,
     {"instances/20job20machine_instance.dat", "weights/2d200.dat",
      "ParetoFront/flowshop_KARVO_F3_20_1.dat", "ParetoFront/flowshop_KARVO_F3_20_2.dat",
      "TimeLOG/KARVO_F3_202_LOG.dat"},
     {"flowshop_KARVO_F3_20_1.dat", "flowshop_KARVO_F3_20_2.dat"},
     true},
};

// Every entry below `directory` with the contents of its files ("" for a folder), so that
// anything a program creates, removes or changes there shows as a difference.
std::map<std::string, std::string> contents_of(const fs::path& directory) {
  // A sorted map, since the order of a directory iteration is unspecified and two listings must
  // compare equal whenever their entries do.
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const std::string name = fs::relative(entry.path(), directory).string();
    entries[name] = entry.is_regular_file() ? read_text_file(entry.path()) : "";
  }
  return entries;
}

TEST(Help, HelpOrHPrintsTheProgramsFilesExitsZeroAndWritesNothing) {
  // The help option alone in both spellings, then after and before other arguments, so its
  // position must not matter.
  const std::vector<std::vector<std::string>> command_lines = {
      {"--help"}, {"-h"}, {"results", "--help"}, {"-h", "--runs", "3"}};
  for (const ProgramUnderTest& program : programs) {
    std::string first_text;
    for (const std::vector<std::string>& arguments : command_lines) {
      SCOPED_TRACE(program.name + " " + arguments.front());
      const TemporaryDirectory scratch;
      e2e::prepare_working_directory(KARVO_EXPERIMENT_DIRECTORY, scratch.path());
      // Taken after the inputs are laid out, so only what the program itself does can make the
      // later listing differ.
      const std::map<std::string, std::string> before = contents_of(scratch.path());

      const e2e::ProgramResult result = e2e::run_program(program.path, scratch.path(), arguments);

      EXPECT_EQ(result.exit_status, 0);
      EXPECT_EQ(result.standard_error, "");
      const std::string& text = result.standard_output;
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // prefix test.
      EXPECT_EQ(text.rfind("Usage: " + program.name + " [--help | -h]\n", 0), 0u) << text;
      for (const std::string& file : program.files) {
        EXPECT_NE(text.find("  " + file), std::string::npos) << file << " not in\n" << text;
      }
      if (!program.logs_time) {
        EXPECT_EQ(text.find("TimeLOG"), std::string::npos) << text;
      }
      EXPECT_EQ(contents_of(scratch.path()), before);
      // Empty only on the first command line, whose text then serves as the standard for the other
      // three: all four must print the same.
      if (first_text.empty()) first_text = text;
      EXPECT_EQ(text, first_text);
    }
  }
}

TEST(Help, AnyOtherArgumentIsIgnoredAndTheSweepWritesTheCommittedOutput) {
  for (const ProgramUnderTest& program : programs) {
    SCOPED_TRACE(program.name);
    const TemporaryDirectory scratch;
    e2e::prepare_working_directory(KARVO_EXPERIMENT_DIRECTORY, scratch.path());

    // Near misses of the help option: no dashes, a capital letter, a value attached. None may be
    // taken for it.
    const e2e::ProgramResult result =
        e2e::run_program(program.path, scratch.path(), {"--version", "help", "-H", "--help=no"});

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_error, "");
    // The name doubles as the golden folder's name, so the two must stay equal.
    const fs::path golden = golden_directory / program.name;
    EXPECT_EQ(result.standard_output, read_text_file(golden / "stdout.txt"));
    for (const std::string& front : program.fronts) {
      EXPECT_EQ(read_text_file(scratch.path() / "ParetoFront" / front),
                read_text_file(golden / front))
          << front;
    }
    // Checked both ways: the timed program must leave the log, the other must not.
    EXPECT_EQ(fs::exists(scratch.path() / "TimeLOG/KARVO_F3_202_LOG.dat"), program.logs_time);
  }
}

// The help of the sweep and of both report modes, the plan keys included, fits a terminal of 100
// columns.
TEST(Help, EveryLineOfTheSweepsAndTheReportsHelpFitsOneHundredColumns) {
  const TemporaryDirectory scratch;
  for (const fs::path& program : {fs::path(KARVO_SWEEP_PROGRAM), fs::path(KARVO_REPORT_PROGRAM)}) {
    const e2e::ProgramResult result = e2e::run_program(program, scratch.path(), {"--help"});
    EXPECT_EQ(result.exit_status, 0) << program;
    // Without a minimum size, empty output would pass, as the loop below would have no line to
    // check.
    EXPECT_GT(result.standard_output.size(), 1000u) << program;
    std::size_t start = 0;
    for (std::size_t end = result.standard_output.find('\n'); end != std::string::npos;
         start = end + 1, end = result.standard_output.find('\n', start)) {
      const std::string line = result.standard_output.substr(start, end - start);
      std::size_t columns = 0;
      // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "é" is C3
      // A9, of which only C3 counts, giving one column.
      for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(columns, 100u) << program << ": " << line;
    }
  }
}

}  // namespace

}  // namespace karvo

// Both programs on the shipped data, compared byte for byte with the output committed under
// tests/golden/: the standard output and every front file, and for KARVO_timed the number of
// time-log lines (their values are wall-clock seconds). A change of one random draw, one tie
// or one floating-point operation anywhere in a run changes a front, so this is the net under
// every change of the code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/program_runner.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;

namespace {

const fs::path golden_directory = KARVO_GOLDEN_DIRECTORY;

// The front files of a golden folder, sorted by name.
std::vector<std::string> golden_fronts(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".dat") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> written_files(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `program` in `scratch` and compares what it wrote with the golden folder `name`.
void expect_golden_output(const fs::path& program, const std::string& name,
                          const TemporaryDirectory& scratch) {
  e2e::prepare_working_directory(KARVO_EXPERIMENT_DIRECTORY, scratch.path());
  const e2e::ProgramResult result = e2e::run_program(program, scratch.path());
  const fs::path golden = golden_directory / name;

  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "");
  EXPECT_EQ(result.standard_output, read_text_file(golden / "stdout.txt"));
  const std::vector<std::string> fronts = golden_fronts(golden);
  ASSERT_FALSE(fronts.empty());
  EXPECT_EQ(written_files(scratch.path() / "ParetoFront"), fronts);
  for (const std::string& front : fronts) {
    EXPECT_EQ(read_text_file(scratch.path() / "ParetoFront" / front),
              read_text_file(golden / front))
        << name << ": " << front;
  }
}

TEST(Golden, KarvoWritesTheCommittedTraceAndFronts) {
  const TemporaryDirectory scratch;
  expect_golden_output(KARVO_PROGRAM, "KARVO", scratch);
}

TEST(Golden, KarvoTimedWritesTheCommittedTraceFrontsAndOneLogLinePerRun) {
  const TemporaryDirectory scratch;
  expect_golden_output(KARVO_TIMED_PROGRAM, "KARVO_timed", scratch);
  // The log holds wall-clock seconds: one whole number per run.
  const std::string log = read_text_file(scratch.path() / "TimeLOG/KARVO_F3_202_LOG.dat");
  const std::string expected_lines =
      read_text_file(golden_directory / "KARVO_timed/time_log_lines.txt");
  EXPECT_EQ(std::to_string(std::count(log.begin(), log.end(), '\n')) + "\n", expected_lines);
  EXPECT_EQ(log.find_first_not_of("0123456789\n"), std::string::npos) << log;
}

}  // namespace

}  // namespace karvo

/*
 * Pins how the report program picks one of its two modes from the command line, and the single
 * help text that both modes share. The first two tests call select_report_mode and report_help
 * directly. The last one runs the built program through a shell and compares what it prints with
 * report_help, so the function and the executable cannot drift apart.
 */
#include "programs/report_modes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/child_process.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

// Turns a mode into a word, so that a failed comparison prints a readable name.
const char* name_of(ReportMode mode) {
  return mode == ReportMode::experiment ? "experiment" : "study";
}

// A folder outside an option's value, or an option that only the study report has, selects the
// study. Anything else stays with the experiment, and a line that will be refused still has to go
// to the mode that refuses it.
TEST(ReportModes, TheStudyReportIsChosenByAResultsFolderOrAnOptionOfItsOwn) {
  struct Case {
    // Views of string literals, which live as long as the program, so the table needs no storage
    // of its own.
    std::vector<std::string_view> arguments;
    ReportMode mode;
  };
  constexpr ReportMode experiment = ReportMode::experiment;
  constexpr ReportMode study = ReportMode::study;
  const Case cases[] = {
      {{}, experiment},
      {{"--dir", "experiment"}, experiment},
      {{"--dir", "results/small"}, experiment},  // the value of --dir, not a folder
      {{"--dir=experiment", "--ref", "2700,1000"}, experiment},
      {{"--ref", "2700,1000", "--plot-time-limit", "5"}, experiment},
      {{"--plot-time-limit", "5"}, experiment},  // both modes have it
      {{"--help"}, experiment},
      {{"-h"}, experiment},
      {{"--bogus"}, experiment},     // which the default refuses
      {{"--dir"}, experiment},       // refused: no value
      {{"--ref", "x"}, experiment},  // refused: not a point
      {{"results/small"}, study},
      {{"results/a", "results/b", "--no-plots"}, study},
      {{"--plot-time-limit", "5", "results/small"}, study},
      {{"results/small", "--help"}, study},
      {{"--fronts", "rival=fronts", "--out", "paper"}, study},
      {{"--no-plots"}, study},  // which the study report refuses without RESULTS
      {{"--eaf-diff=F1_P100,F3_P100"}, study},
      {{"--hv-ref", "nan"}, study},              // refused by the study report
      {{"results/small", "--out"}, study},       // refused: no value
      {{"--dir", "x", "results/small"}, study},  // refused: --dir is not the study report's
      {{"--", "--dir"}, study},                  // after --, a folder named --dir
  };
  for (const Case& c : cases) {
    std::string line;
    // The parentheses append the space first and then the argument to the same string; without
    // them the right-hand += would be applied to the character.
    for (const std::string_view argument : c.arguments) (line += ' ') += argument;
    EXPECT_STREQ(name_of(select_report_mode(c.arguments)), name_of(c.mode)) << line;
  }
}

// The number of UTF-8 characters of `line`.
std::size_t columns(const std::string& line) {
  std::size_t count = 0;
  // A UTF-8 continuation byte has 10 as its top two bits and is left out, so a two-byte character
  // such as C3 A9 counts once.
  for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST(ReportModes, OneHelpGivesBothModesAndEveryOptionOnceInLinesOfAtMost100Columns) {
  const std::string help = report_help();
  // Searching backwards from position 0 can match only at the very start of the text.
  EXPECT_EQ(help.rfind("Usage: karvo_report [--dir DIR]", 0), 0u) << help;
  EXPECT_NE(help.find("\n       karvo_report RESULTS..."), std::string::npos) << help;
  for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    // This has to leave the test: with end at npos, end + 1 would wrap to 0 and the loop would
    // start over for ever.
    ASSERT_NE(end, std::string::npos) << "the help ends without a line end";
    EXPECT_LE(columns(help.substr(start, end - start)), 100u) << help.substr(start, end - start);
  }
  for (const std::string option :
       {"--dir DIR", "--ref M,T", "--plot-time-limit SECONDS", "RESULTS", "--fronts LABEL=DIR",
        "--reference INSTANCE=FILE", "--bounds FILE", "--hv-ref NUMBER", "--label OLD=NEW",
        "--control LABEL", "--out DIR", "--eaf-diff A,B", "--no-plots", "--formats LIST",
        "-h,--help"}) {
    // The line break and the two-space indent tie the match to an option's own entry, so a mention
    // in the usage lines does not count.
    const std::string entry = "\n  " + option;
    const std::size_t at = help.find(entry);
    EXPECT_NE(at, std::string::npos) << option << " not in\n" << help;
    // If the entry was not found, at + 1 wraps to 0 and this search finds nothing either, so only
    // the check above fails.
    EXPECT_EQ(help.find(entry, at + 1), std::string::npos) << option << " twice in\n" << help;
  }
}

TEST(ReportModes, EveryCommandLineAskingForHelpPrintsTheOneHelpAndWritesNothing) {
  const std::string help = report_help();
  for (const std::string arguments : {"--help", "-h", "results/small --help", "--dir x --help",
                                      "--fronts a=b -h", "--plot-time-limit 5 --help"}) {
    const TemporaryDirectory dir;
    const std::string command =
        std::string(KARVO_REPORT_PROGRAM) + " " + arguments + " > ../out.txt 2> ../err.txt";
    // The program runs in this empty folder while its output goes to the parent, so whatever is
    // found in the folder afterwards was written by the program.
    std::filesystem::create_directory(dir.path() / "work");
    EXPECT_EQ(run_program("/bin/sh", {"sh", "-c", command}, (dir.path() / "work").string()), 0)
        << arguments;
    EXPECT_EQ(read_text_file(dir.path() / "out.txt"), help) << arguments;
    EXPECT_EQ(read_text_file(dir.path() / "err.txt"), "") << arguments;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "work")) << arguments;
  }
}

}  // namespace

}  // namespace karvo

/*
 * Checks the plotting code on a tiny experiment that is written into a temporary directory and
 * loaded back. One test formats a gnuplot script in memory and looks for exact pieces of its text.
 * The other two call write_plots on the directory, once with gnuplot and once with a PATH on which
 * it cannot be found. The global diagnostics count is shared state, so small_experiment clears it
 * after loading and the later checks see what plotting alone adds.
 */
#include "report/plots.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "core/child_process.hpp"
#include "core/diagnostics.hpp"
#include "tests/report/report_fixture.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

// Loading complains about the 3-job instance that the fixture leaves out, so the message is
// swallowed and the count reset. gtest allows one stderr capture at a time, so call this before
// starting another.
ExperimentData small_experiment(const TemporaryDirectory& dir) {
  write_small_experiment(dir);
  testing::internal::CaptureStderr();
  ExperimentData data = load_experiment(dir.path());
  testing::internal::GetCapturedStderr();
  diagnostics = Diagnostics{};
  return data;
}

// Sets PATH for the life of the object.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    const char* old = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    old_ = old != nullptr ? old : "";
    setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

TEST(Plots, ScriptDrawsEachNonEmptyFrontSortedWithItsOwnMarkerAndColour) {
  const TemporaryDirectory dir;
  const ExperimentData data = small_experiment(dir);
  std::ostringstream script;
  format_plot_script(script, 2, fronts_with_job_count(data, 2));
  const std::string text = script.str();

  // The fronts in table order are F1_2_2 (empty), F3_2_1 and F3_2_10.
  EXPECT_EQ(text.find("$front1"), std::string::npos) << text;
  // The file holds 50 0 before 45 10, so this order shows the sorting by makespan. The 2 is the
  // front's place in the table: the empty first front leaves a gap in the numbers and does not
  // shift the others.
  EXPECT_NE(text.find("$front2 << EOD\n45 10\n50 0\nEOD\n"), std::string::npos) << text;
  EXPECT_NE(text.find("$front3 << EOD\n44 20\n60 0\nEOD\n"), std::string::npos) << text;
  EXPECT_NE(text.find("plot $front2 using 1:2 with linespoints pointtype 5 pointsize 1.3 "
                      "linecolor 2 title \"F3, replication 1 (2 points)\", \\\n"
                      "     $front3 using 1:2 with linespoints pointtype 9 pointsize 1.3 "
                      "linecolor 3 title \"F3, replication 10 (2 points)\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("set output \"fronts_2jobs.svg\""), std::string::npos) << text;
  EXPECT_NE(text.find("set output \"fronts_2jobs.png\""), std::string::npos) << text;
}

TEST(Plots, GnuplotDrawsSvgAndPngIntoReports) {
  if (find_program("gnuplot").empty()) GTEST_SKIP() << "gnuplot is not installed";
  const TemporaryDirectory dir;
  const ExperimentData data = small_experiment(dir);
  std::ostringstream out;
  write_plots(dir.path(), data, out);

  EXPECT_EQ(diagnostics.problem_count, 0);
  const std::filesystem::path reports = dir.path() / "reports";
  for (const char* name : {"fronts_2jobs", "fronts_3jobs"}) {
    const std::string png = read_text_file(reports / (std::string(name) + ".png"));
    // The eight-byte PNG signature; a shorter or empty file gives a shorter string and so a
    // mismatch.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    const std::string svg = read_text_file(reports / (std::string(name) + ".svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos) << name;
    EXPECT_NE(svg.find("F3, replication 1"), std::string::npos) << name;
    EXPECT_NE(out.str().find((reports / (std::string(name) + ".png")).string()), std::string::npos)
        << out.str();
  }
}

TEST(Plots, WithoutGnuplotTheScriptsAreWrittenAndOneLineSaysNoPlotsWereMade) {
  const TemporaryDirectory dir;
  const ExperimentData data = small_experiment(dir);
  const TemporaryDirectory empty_bin;
  std::ostringstream out;
  testing::internal::CaptureStderr();
  {
    // A PATH of one empty directory hides even an installed gnuplot. The block restores the old
    // PATH before the results are checked.
    const ScopedPath path(empty_bin.path().string());
    write_plots(dir.path(), data, out);
  }
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(errors, "gnuplot not found: no plots were made (the scripts are in " +
                        (dir.path() / "reports").string() + ")\n");
  EXPECT_EQ(out.str(), "");
  // The missing program is told on stderr but does not count as a problem.
  EXPECT_EQ(diagnostics.problem_count, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "reports/fronts_2jobs.gp"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "reports/fronts_2jobs.png"));
}

}  // namespace

}  // namespace karvo

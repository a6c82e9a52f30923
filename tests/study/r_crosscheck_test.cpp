// The indicators, attainment surfaces and tests against R's own: the eaf package (hypervolume,
// igd_plus, epsilon_additive, eafs) and R's wilcox.test, friedman.test and p.adjust, on random
// fronts and samples and on fixed samples with ties. Skipped where Rscript or eaf is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/child_process.hpp"
#include "study/attainment.hpp"
#include "study/cell_text.hpp"
#include "study/quality_indicators.hpp"
#include "study/statistics.hpp"
#include "tests/support/scratch_directory.hpp"

#ifndef KARVO_SOURCE_DIR
#error "the tests need KARVO_SOURCE_DIR"
#endif

namespace karvo {
namespace {

// Seventeen significant digits are enough to read any finite double back unchanged, so R works on
// exactly the values used here. The longest such text has 24 characters and fits the buffer.
std::string exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Runs `script` with Rscript in `dir`; skips the test when R or eaf is not installed.
bool run_r(const TemporaryDirectory& dir, const std::string& script) {
  // An empty path means that the program was not found, and nothing is started.
  const std::filesystem::path rscript = find_program("Rscript");
  if (rscript.empty()) return false;
  // Loading the package in a script of its own finds out whether it is installed before the real
  // script is written.
  dir.write("probe.R", "suppressMessages(library(eaf))\n");
  // The first argument is the program's own name. With --vanilla, R reads no user profile or saved
  // workspace, which could change the results. The scripts use bare file names, so they rely on
  // dir being the working directory.
  if (run_program(rscript, {"Rscript", "--vanilla", "probe.R"}, dir.path()) != 0) return false;
  dir.write("check.R", script);
  return run_program(rscript, {"Rscript", "--vanilla", "check.R"}, dir.path()) == 0;
}

// getline drops each line end, and the newline that closes the file adds no empty last entry, so
// the result can be compared directly with a list of expected lines.
std::vector<std::string> lines_of(const std::filesystem::path& file) {
  std::istringstream text(read_text_file(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// Coordinates on a grid of 1/16 so that ties and duplicates occur and every value is exact.
std::vector<Point2D> random_points(std::mt19937& random, int count) {
  // The values run from 0 to 20/16 = 1.25, so some points lie beyond the hypervolume reference of
  // 1.1: 17/16 = 1.0625 is inside and 18/16 = 1.125 is outside.
  std::uniform_int_distribution<int> grid(0, 20);
  std::vector<Point2D> points;
  for (int i = 0; i < count; ++i) points.push_back({grid(random) / 16.0, grid(random) / 16.0});
  return points;
}

// One point per line with no header, the layout that read.table expects by default.
std::string table_text(const std::vector<Point2D>& points) {
  std::string text;
  for (const Point2D& p : points) text += exact(p.x) + " " + exact(p.y) + "\n";
  return text;
}

TEST(AgainstR, HypervolumeIgdPlusAndEpsilonMatchTheEafPackage) {
  const TemporaryDirectory dir;
  // A fixed seed repeats the same cases on each run. No expected number is written down, so a
  // standard library that draws other values from this seed does no harm.
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> size(1, 14);
  const int cases = 40;
  std::vector<std::string> expected;
  // Counting starts at 1 because the number becomes part of the file names, and the R loop runs
  // over 1:cases.
  for (int c = 1; c <= cases; ++c) {
    const std::vector<Point2D> front = random_points(random, size(random));
    std::vector<Point2D> pool = random_points(random, size(random));
    // With the front in the pool, a non-dominated reference set has no point that a front point
    // dominates, as when a reference is merged from all the fronts compared.
    pool.insert(pool.end(), front.begin(), front.end());
    // Mostly non-dominated reference sets, as the report uses; every fourth one taken as drawn.
    const std::vector<Point2D> reference = c % 4 == 0 ? pool : nondominated(pool);
    dir.write("front" + std::to_string(c) + ".txt", table_text(front));
    dir.write("reference" + std::to_string(c) + ".txt", table_text(reference));
    // The results are compared as text, so the digits here have to agree with the %.10g in the
    // script. Ten digits leave room for last-bit differences from adding in another order.
    expected.push_back(format_number(hypervolume(front, {1.1, 1.1}), 10) + " " +
                       format_number(igd_plus(front, reference), 10) + " " +
                       format_number(additive_epsilon(front, reference), 10));
  }
  // The script collects one line per case, in case order, and writes them all at the end, so line
  // c of out.txt belongs to expected[c - 1].
  const std::string script =
      "suppressMessages(library(eaf))\nout <- c()\nfor (c in 1:" + std::to_string(cases) +
      ") {\n"
      "  a <- as.matrix(read.table(paste0('front', c, '.txt')))\n"
      "  r <- as.matrix(read.table(paste0('reference', c, '.txt')))\n"
      "  out <- c(out, sprintf('%.10g %.10g %.10g', hypervolume(a, reference = c(1.1, 1.1)),\n"
      "                        igd_plus(a, r), epsilon_additive(a, r)))\n"
      "}\nwriteLines(out, 'out.txt')\n";
  // The expected values are already computed here, so the C++ side is exercised even where the
  // comparison is skipped.
  if (!run_r(dir, script)) GTEST_SKIP() << "Rscript with the eaf package is not installed";
  EXPECT_EQ(lines_of(dir.path() / "out.txt"), expected);
}

TEST(AgainstR, AttainmentSurfacesMatchEafsPointForPoint) {
  const TemporaryDirectory dir;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> run_count(2, 7);
  std::uniform_int_distribution<int> size(1, 9);
  std::uniform_int_distribution<int> grid(0, 15);
  const int cases = 12;
  // A set, because the order in which R lists the points of its surfaces is not part of the
  // comparison.
  std::set<std::string> expected;
  for (int c = 1; c <= cases; ++c) {
    const int n = run_count(random);
    std::vector<std::vector<Point2D>> runs(n);
    std::string text;
    for (int r = 0; r < n; ++r) {
      // At least one point per run, so that each run number occurs in the file and the script's
      // count of distinct numbers equals n.
      const int points = size(random);
      for (int i = 0; i < points; ++i) {
        runs[r].push_back({static_cast<double>(grid(random)), static_cast<double>(grid(random))});
        // The third column is the run number, from 1, by which eafs groups the points. The
        // coordinates are whole numbers up to 15, so six digits lose nothing.
        text += format_number(runs[r].back().x, 6) + " " + format_number(runs[r].back().y, 6) +
                " " + std::to_string(r + 1) + "\n";
      }
    }
    dir.write("runs" + std::to_string(c) + ".txt", text);
    std::vector<int> levels;
    // Asks for every level from 1 to n, where level k is the surface reached by at least k runs;
    // its result is at index k - 1.
    for (int k = 1; k <= n; ++k) levels.push_back(k);
    const auto surfaces = attainment_surfaces(runs, levels);
    for (int k = 1; k <= n; ++k) {
      for (const Point2D& p : surfaces[k - 1]) {
        expected.insert(std::to_string(c) + " " + std::to_string(k) + " " + format_number(p.x, 6) +
                        " " + format_number(p.y, 6));
      }
    }
  }
  // The script turns R's percentages back into levels: level 2 of 7 runs comes as about 28.57, and
  // 28.57 * 7 / 100 rounds to 2. Without the rounding, the conversion to an integer could cut
  // 1.9999 down to 1.
  const std::string script =
      "suppressMessages(library(eaf))\nout <- c()\nfor (c in 1:" + std::to_string(cases) +
      ") {\n"
      "  x <- read.table(paste0('runs', c, '.txt'))\n"
      "  n <- length(unique(x[, 3]))\n"
      "  e <- eafs(x[, 1:2], x[, 3])\n"
      "  out <- c(out, sprintf('%d %d %g %g', c, as.integer(round(e[, 3] * n / 100)), e[, 1], "
      "e[, 2]))\n"
      "}\nwriteLines(out, 'out.txt')\n";
  if (!run_r(dir, script)) GTEST_SKIP() << "Rscript with the eaf package is not installed";
  const std::vector<std::string> lines = lines_of(dir.path() / "out.txt");
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
  // The set above hides repeated lines, so the count makes sure that R gave each point once.
  EXPECT_EQ(lines.size(), expected.size());
}

std::string sample_text(const std::vector<double>& values) {
  std::string text;
  for (const double value : values) {
    // A space goes only between values: a leading one would make R's strsplit produce an empty
    // first field, which becomes NA.
    if (!text.empty()) text += ' ';
    text += exact(value);
  }
  return text + "\n";
}

// The expected lines hold all the W results first and then all the F results, the order in which
// the script appends them. A new kind of sample has to be added at the same place on both sides.
TEST(AgainstR, RankSumFriedmanAndHolmMatchR) {
  const TemporaryDirectory dir;
  std::mt19937 random(99);
  // Fixed samples: ties (normal approximation with both corrections), none (exact), large.
  std::vector<std::pair<std::vector<double>, std::vector<double>>> pairs{
      {{1, 2, 2, 3, 5}, {2, 3, 3, 4, 6, 7}},
      {{0.81, 0.79, 0.85, 0.80}, {0.70, 0.74, 0.72, 0.81}},
      {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11}},
      {{3, 3, 3, 1}, {3, 3, 2, 2, 3}},
  };
  std::uniform_int_distribution<int> small(0, 6);
  std::uniform_real_distribution<double> real(0.0, 1.0);
  // Even rounds draw whole numbers from 0 to 6, so ties are likely; odd rounds draw real numbers.
  for (int c = 0; c < 12; ++c) {
    std::vector<double> x, y;
    const bool ties = c % 2 == 0;
    // The last round is the large one: 3 + 1 + 52 = 56 values here and 4 + 2 + 55 = 61 below. R
    // stops using the exact distribution at 50 values, so this tie-free pair reaches the normal
    // approximation without ties.
    const int nx = 3 + c % 5 + (c == 11 ? 52 : 0);
    const int ny = 4 + c % 3 + (c == 11 ? 55 : 0);
    for (int i = 0; i < nx; ++i) x.push_back(ties ? small(random) : real(random));
    // The second sample is shifted upwards so that the pairs tend to differ and the p-values are
    // not all large.
    for (int i = 0; i < ny; ++i) y.push_back(ties ? small(random) + 1 : real(random) + 0.2);
    pairs.emplace_back(x, y);
  }
  std::string x_text, y_text;
  std::vector<std::string> expected;
  for (const auto& [x, y] : pairs) {
    x_text += sample_text(x);
    y_text += sample_text(y);
    const RankSumTest test = rank_sum_test(x, y);
    expected.push_back("W " + format_number(test.statistic, 10) + " " +
                       format_number(test.p_value, 8));
  }
  dir.write("x.txt", x_text);
  dir.write("y.txt", y_text);

  // Friedman: blocks of small integers, so that ties occur within blocks.
  std::string blocks_text;
  std::vector<std::vector<std::vector<double>>> matrices;
  for (int c = 0; c < 6; ++c) {
    // Gives 2, 3, 4, 5, 2 and 3 treatments, with 4 to 14 blocks in steps of two.
    const int k = 2 + c % 4;
    const int n = 4 + 2 * c;
    std::vector<std::vector<double>> blocks(n);
    for (auto& block : blocks) {
      // Every second treatment is raised by one, so the mean ranks tend to move apart.
      for (int t = 0; t < k; ++t) block.push_back(small(random) + t % 2);
    }
    matrices.push_back(blocks);
    std::string file;
    for (const auto& block : blocks) file += sample_text(block);
    dir.write("blocks" + std::to_string(c + 1) + ".txt", file);
    const FriedmanTest test = friedman_test(blocks);
    std::string line =
        "F " + format_number(test.statistic, 10) + " " + format_number(test.p_value, 8);
    // The control is the treatment with the lowest mean rank. On a tie min_element takes the
    // first, as which.min does in the script, so both sides compare with the same one.
    const auto best = static_cast<std::size_t>(
        std::min_element(test.mean_ranks.begin(), test.mean_ranks.end()) - test.mean_ranks.begin());
    const std::vector<double> p = rank_comparisons_with_control(test.mean_ranks, best, n);
    std::vector<double> others;
    for (std::size_t t = 0; t < p.size(); ++t) {
      // The control's comparison with itself is left out because Holm's factors depend on the
      // number of tests: with 5 treatments the smallest p-value is multiplied by 4, not 5.
      if (t != best) others.push_back(p[t]);
    }
    for (const double adjusted : holm_adjust(others)) {
      line += ' ';
      line += format_number(adjusted, 8);
    }
    expected.push_back(line);
  }
  // The comparisons with the control are worked out by hand in R from the differences in mean
  // rank. For 3 treatments and 6 blocks the divisor is sqrt(3 * 4 / 36), about 0.577. Warnings are
  // silenced because wilcox.test gives one whenever ties rule out an exact p-value.
  const std::string script =
      "x <- lapply(strsplit(readLines('x.txt'), ' '), as.numeric)\n"
      "y <- lapply(strsplit(readLines('y.txt'), ' '), as.numeric)\n"
      "out <- c()\n"
      "for (i in seq_along(x)) {\n"
      "  t <- suppressWarnings(wilcox.test(x[[i]], y[[i]]))\n"
      "  out <- c(out, sprintf('W %.10g %.8g', t$statistic, t$p.value))\n"
      "}\n"
      "for (c in 1:" +
      std::to_string(matrices.size()) +
      ") {\n"
      "  m <- as.matrix(read.table(paste0('blocks', c, '.txt')))\n"
      "  t <- friedman.test(m)\n"
      "  k <- ncol(m); n <- nrow(m)\n"
      "  ranks <- colMeans(t(apply(m, 1, rank)))\n"
      "  best <- which.min(ranks)\n"
      "  z <- abs(ranks[-best] - ranks[best]) / sqrt(k * (k + 1) / (6 * n))\n"
      "  holm <- p.adjust(2 * pnorm(-z), 'holm')\n"
      "  out <- c(out, paste(sprintf('F %.10g %.8g', t$statistic, t$p.value),\n"
      "                      paste(sprintf('%.8g', holm), collapse = ' ')))\n"
      "}\nwriteLines(out, 'out.txt')\n";
  if (!run_r(dir, script)) GTEST_SKIP() << "Rscript with the eaf package is not installed";
  EXPECT_EQ(lines_of(dir.path() / "out.txt"), expected);
}

TEST(AgainstR, ReadCsvTakesTheStudyFilesAsTheyAre) {
  const TemporaryDirectory dir;
  const std::filesystem::path results = dir.path() / "study";
  // The report writes its tables below the study folder, so it works on a copy and the fixture in
  // the source tree stays as it is.
  std::filesystem::copy(std::filesystem::path(KARVO_SOURCE_DIR) / "tests/study/fixtures/study",
                        results, std::filesystem::copy_options::recursive);
  // The file instance of the fixture's plan, where the sweep read it.
  std::filesystem::create_directory(dir.path() / "instances");
  std::filesystem::copy_file(
      std::filesystem::path(KARVO_SOURCE_DIR) / "experiment/instances/20job20machine_instance.dat",
      dir.path() / "instances/20job20machine_instance.dat");
  // This runs before R is looked for, so a report that fails is a test failure even where the rest
  // is skipped.
  ASSERT_EQ(run_program(KARVO_REPORT_PROGRAM, {"karvo_report", results.string(), "--no-plots"},
                        dir.path()),
            0);
  // Six lines come out: rows and columns of the four tables, then the type checks, then one
  // median. read.csv makes a column numeric only if every filled cell is a number, so a stray word
  // in a value column would turn TRUE into FALSE.
  const std::string script =
      "i <- read.csv('study/reports/indicators.csv')\n"
      "s <- read.csv('study/reports/summary.csv')\n"
      "t <- read.csv('study/reports/tests.csv')\n"
      "f <- read.csv('study/reports/friedman.csv')\n"
      "hv <- i[i$indicator == 'hypervolume', ]\n"
      "writeLines(c(paste(dim(i), collapse = ' '), paste(dim(s), collapse = ' '),\n"
      "  paste(dim(t), collapse = ' '), paste(dim(f), collapse = ' '),\n"
      "  sprintf('%d %s %s %s', nrow(hv), is.numeric(i$value), is.logical(t$exact),\n"
      "          is.numeric(s$median)),\n"
      "  sprintf('%.6g', median(hv$value[hv$instance == 'ta021' & hv$fun_type == 3]))), "
      "'out.txt')\n";
  if (!run_r(dir, script)) GTEST_SKIP() << "Rscript with the eaf package is not installed";
  const std::vector<std::string> lines = lines_of(dir.path() / "out.txt");
  ASSERT_EQ(lines.size(), 6u);
  // Eight indicators for each of the 24 runs: shipped20 holds ta021's times, so it has a
  // best-known makespan too.
  EXPECT_EQ(lines[0], "192 10");
  EXPECT_EQ(lines[1], "48 12");
  EXPECT_EQ(lines[2], "21 13");
  EXPECT_EQ(lines[3], "6 10");
  // One hypervolume row for each of the 24 runs, then the three type checks.
  EXPECT_EQ(lines[4], "24 TRUE TRUE TRUE");
  // The same median as the report's own summary of that sample.
  const std::string summary = read_text_file(results / "reports/summary.csv");
  // The text ends just before the median, so stod starts on that number and stops at the next
  // comma. It picks the sample that the script selects with ta021 and fun_type 3.
  const std::string row = "ta021,F3_P100,hypervolume,4,";
  const std::size_t at = summary.find(row);
  ASSERT_NE(at, std::string::npos);
  const double median = std::stod(summary.substr(at + row.size()));
  EXPECT_EQ(lines[5], format_number(median, 6));
}

}  // namespace
}  // namespace karvo

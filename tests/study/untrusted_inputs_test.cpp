// karvo_report on what a hostile or careless colleague may hand over: received results folders
// whose rows, names and files it checks before it believes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/child_process.hpp"
#include "tests/study/report_runner.hpp"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// Every file below `dir`, relative to it.
std::vector<std::string> files_below(const fs::path& dir) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    files.push_back(fs::relative(entry.path(), dir).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// `text` with the first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(UntrustedInputs, ARowWhoseNameWouldLeaveTheFolderIsLeftOutInOneLine) {
  struct Case {
    std::string from;
    std::string to;
    std::string line;
  };
  const Case cases[] = {
      {"1,ta021,", "1,../../x,",
       "line 2: '../../x' is not a value of column 'instance' (1 to 64 letters, digits, '_', '-' "
       "or '.'); the row is left out"},
      {",ta021_F1_P100_R1.dat,", ",../ta021_F1_P100_R1.dat,",
       "line 2: '../ta021_F1_P100_R1.dat' is not a value of column 'front_file' (names of 1 to 255 "
       "letters, digits, '_', '-' or '.', separated by '/'); the row is left out"},
  };
  for (const Case& c : cases) {
    const FixtureCopy copy;
    fs::remove(copy.results / "plan.toml");  // nothing to hold the rows against
    write_text_file(copy.results / "runs.csv",
                    replaced(read_text_file(copy.results / "runs.csv"), c.from, c.to));
    std::vector<std::string> before = files_below(copy.dir.path());
    const Outcome outcome = run_report(copy.dir, "study");
    EXPECT_EQ(outcome.status, 1) << c.to;
    EXPECT_EQ(lines_with(outcome.err, "runs.csv"),
              std::vector<std::string>{"study/runs.csv: " + c.line})
        << outcome.err;
    // Whatever it writes is below the report's folder.
    for (const std::string& file : files_below(copy.dir.path())) {
      if (std::find(before.begin(), before.end(), file) != before.end()) continue;
      EXPECT_TRUE(file.starts_with("study/reports") || file == "out.txt" || file == "err.txt")
          << file;
    }
  }
}

// A plan of two replications on one instance file of 20 jobs, `name` naming it, into `results`.
std::string plan_on_file(const std::string& results, const std::string& file,
                         const std::string& name, int machines = 20) {
  return "[experiment]\nresults = \"" + results +
         "\"\npopulation_sizes = [20]\nreplications = 2\n[algorithm]\nevaluation_budget = 1000\n"
         "[[instance]]\nfile = \"" +
         file + "\"\nname = \"" + name + "\"\njobs = 20\nmachines = " + std::to_string(machines) +
         "\n";
}

const std::string shipped_instance = "instances/20job20machine_instance.dat";

// Published figures belong to a built-in instance's data, not to its name: a file of other data
// named ta120 gets no bound or best-known value of ta120 (once its gaps read -90%), nor its
// reference front; the very data of ta001, exported to a file with its weights, keep ta001's.
TEST(UntrustedInputs, BuiltInFiguresGoOnlyWithTheBuiltInData) {
  const FixtureCopy copy;
  copy.dir.write("one.toml", "[[instance]]\ntaillard = \"ta001\"\n");
  ASSERT_EQ(run_sweep(copy.dir, "one.toml --export-instances exported"), 0);
  copy.dir.write("named.toml", plan_on_file("named", shipped_instance, "ta120"));
  copy.dir.write("same.toml", plan_on_file("same", "exported/ta001.dat", "ta001", 5));
  ASSERT_EQ(run_sweep(copy.dir, "named.toml"), 0);
  ASSERT_EQ(run_sweep(copy.dir, "same.toml"), 0);
  copy.dir.write("fronts/ta120.dat", "1000 0\n");
  const Outcome named = run_report(copy.dir, "named --no-plots --reference taillard");
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(lines_of(named.err),
            std::vector<std::string>{
                "ta120: its data (checksum 1e8c1f8861089590) are not those of the built-in "
                "instance ta120; its reference front is left out, and its published makespan "
                "bounds go by its processing times"});
  const std::string indicators = read_text_file(copy.dir.path() / "named/reports/indicators.csv");
  EXPECT_EQ(indicators.find("gap_best_known_percent,ta120,F3_P20,20,1,named/"), std::string::npos);
  EXPECT_EQ(indicators.find(",-9"), std::string::npos) << "a gap below the bound";
  EXPECT_NE(named.out.find("union of fronts"), std::string::npos);
  const Outcome same = run_report(copy.dir, "same --no-plots");
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_NE(read_text_file(copy.dir.path() / "same/reports/indicators.csv")
                .find(",gap_best_known_percent,"),
            std::string::npos);
}

// Two folders whose instance of one name holds different data are two instances: the later
// folder's runs of it are left out, said once, and never pooled with the earlier's nor taken for
// the same runs (with equal seeds they start alike).
TEST(UntrustedInputs, InstancesOfOneNameAndOtherDataAreNotPooled) {
  const FixtureCopy copy;
  std::string other = read_text_file(copy.dir.path() / shipped_instance);
  other.replace(0, 2, "99");
  copy.dir.write("instances/other.dat", other);
  copy.dir.write("a.toml", plan_on_file("a", shipped_instance, "mine"));
  copy.dir.write("b.toml", plan_on_file("b", "instances/other.dat", "mine"));
  ASSERT_EQ(run_sweep(copy.dir, "a.toml"), 0);
  ASSERT_EQ(run_sweep(copy.dir, "b.toml"), 0);
  const Outcome outcome = run_report(copy.dir, "a b --no-plots --partial");
  EXPECT_EQ(outcome.status, 1);
  const std::vector<std::string> errors = lines_of(outcome.err);
  ASSERT_EQ(errors.size(), 1u) << outcome.err;
  EXPECT_TRUE(errors[0].starts_with("b: instance 'mine' holds other data (checksum ")) << errors[0];
  EXPECT_TRUE(
      errors[0].ends_with("): instances are told apart by their data; its 2 runs are left out"))
      << errors[0];
  EXPECT_NE(outcome.out.find("Study: 2 results folders, 2 runs, 1 instances"), std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("b: 0 of the plan's 2 runs done, 2 missing"), std::string::npos);
}

const std::string nothing_written =
    "karvo_report: nothing was written, as the options could not be taken";

// An imported file names one of the study's instances or is refused, one line each, naming the
// study's instances and the name it would need; a file that is no front file is named and passed
// over (once each of these became an instance of its own, or spoilt the import).
TEST(UntrustedInputs, AnImportNeverMakesAnInstanceOfItsOwn) {
  const FixtureCopy copy;
  for (const std::string name : {"ta021_R1.txt", "ta021_R0.txt", "ta021_R01.txt", "TA021_R1.txt",
                                 "ta021_1.txt", "ta999_R1.txt"}) {
    copy.dir.write("other/" + name, "2400 30\n2500 10\n");
  }
  copy.dir.write("other/README", "fronts of NSGA-II\n");
  copy.dir.write("other/ta021_R2.time", "12.5\n");
  const std::string study_instances = "is not one of the study's (ta021, ta051, shipped20)";
  const std::string hint = "; name a front <instance>_R<replication>.txt, as ta021_R1.txt";
  const std::string passed_over =
      ": not a front file (*.dat, *.txt; --fronts LABEL=DIR/PATTERN reads others); passed over";
  const Outcome outcome = run_report(copy.dir, "study --fronts nsga=other --out out");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(
      lines_of(outcome.err),
      (std::vector<std::string>{
          "other/README" + passed_over,
          "other/TA021_R1.txt: instance 'TA021' " + study_instances + hint,
          "other/ta021_1.txt: instance 'ta021_1' " + study_instances + hint,
          "other/ta021_R0.txt: replication '0' of the name is not a whole number from 1 to "
          "1000000 without a leading 0",
          "other/ta021_R01.txt: replication '01' of the name is not a whole number from 1 "
          "to 1000000 without a leading 0",
          "other/ta021_R2.time" + passed_over,
          "other/ta999_R1.txt: instance 'ta999' " + study_instances + hint, nothing_written}));
  EXPECT_FALSE(fs::exists(copy.dir.path() / "out"));
  // A glob reads the files it matches, and nothing else is named.
  for (const std::string name :
       {"ta021_R0.txt", "ta021_R01.txt", "TA021_R1.txt", "ta021_1.txt", "ta999_R1.txt"}) {
    fs::rename(copy.dir.path() / "other" / name, copy.dir.path() / "other" / (name + ".old"));
  }
  fs::rename(copy.dir.path() / "other/ta021_R1.txt", copy.dir.path() / "other/ta021_R1.front");
  const Outcome glob = run_report(copy.dir, "study --no-plots --fronts 'nsga=other/*.front'");
  EXPECT_EQ(glob.status, 0) << glob.err;
  EXPECT_EQ(glob.err, "");
  EXPECT_NE(glob.out.find("  ta021: F1_P100 4, F3_P100 4, nsga 1"), std::string::npos) << glob.out;
}

// Blank lines between points separate sets, as R's eaf package reads them: a file of an instance
// holds its replications so (once read as one run), and a file named for one replication may not.
TEST(UntrustedInputs, SetsSeparatedByBlankLinesAreRuns) {
  const FixtureCopy copy;
  copy.dir.write("eaf/ta021.txt", "2400 30\n2500 10\n\n2410 25\n\n\n2390 40\n2600 0\n");
  const Outcome outcome = run_report(copy.dir, "study --no-plots --fronts eaf=eaf");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("  ta021: F1_P100 4, F3_P100 4, eaf 3"), std::string::npos)
      << outcome.out;
  const std::string summary = read_text_file(copy.results / "reports/summary.csv");
  EXPECT_NE(summary.find("ta021,eaf,points,3,2,"), std::string::npos) << summary;  // 2, 1, 2
  copy.dir.write("one/ta021_R1.txt", "2400 30\n\n2410 25\n");
  const Outcome one = run_report(copy.dir, "study --no-plots --fronts one=one");
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(
      lines_of(one.err),
      (std::vector<std::string>{"one/ta021_R1.txt: a front named for one replication holds 2 sets",
                                nothing_written}));
}

// A run without a point counts the same in every indicator: it is left out of all of them, said
// once (once it gave a hypervolume of 0 but dropped out of IGD+ and epsilon, whose samples were
// then smaller and looked better).
TEST(UntrustedInputs, AnEmptyFrontIsLeftOutOfEveryIndicator) {
  const FixtureCopy copy;
  copy.dir.write("other/ta021_R1.txt", "# no point\n");
  copy.dir.write("other/ta021_R2.txt", "2400 30\n2500 10\n");
  copy.dir.write("other/ta021_R3.txt", "2450 20\n");
  const Outcome outcome = run_report(copy.dir, "study --no-plots --fronts other=other");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "other/ta021_R1.txt: replication 1 of 'ta021' holds no point; a run without a point "
            "is left out of every indicator\n");
  const std::string summary = read_text_file(copy.results / "reports/summary.csv");
  for (const std::string indicator : {"hypervolume", "igd_plus", "epsilon_additive"}) {
    EXPECT_NE(summary.find("ta021,other," + indicator + ",2,"), std::string::npos)
        << indicator << "\n"
        << summary;
  }
}

// A listing names each run once and at least one: a file of one set listed for two replications
// is one run, not two, and a header alone is no listing.
TEST(UntrustedInputs, AListingCountsEachRunOnce) {
  struct Case {
    std::string listing;
    std::string line;
  };
  const Case cases[] = {
      {"instance,replication,file\nta021,1,a.txt\nta021,2,a.txt\n",
       "listed/runs.csv: line 3: a.txt holds one set, which line 2 lists already: one run is "
       "counted once"},
      {"instance,replication,file\n",
       "listed/runs.csv: line 1: a header and no row: the listing names no run"},
      {"instance,replication,file\nta999,1,a.txt\n",
       "listed/runs.csv: line 2: instance 'ta999' is not one of the study's (ta021, ta051, "
       "shipped20)"},
  };
  for (const Case& c : cases) {
    const FixtureCopy copy;
    copy.dir.write("listed/a.txt", "2400 30\n2500 10\n");
    copy.dir.write("listed/runs.csv", c.listing);
    const Outcome outcome = run_report(copy.dir, "study --no-plots --fronts listed=listed");
    EXPECT_EQ(outcome.status, 1) << c.listing;
    EXPECT_EQ(lines_of(outcome.err), (std::vector<std::string>{c.line, nothing_written}));
    EXPECT_FALSE(fs::exists(copy.results / "reports")) << c.listing;
  }
}

// A configuration's label may hold '=' (each swept setting, each setting that differs between
// folders): --label renames it all the same, the '=' that leaves a configuration before it
// splitting old from new (once it split at the first '=' and found no configuration).
TEST(UntrustedInputs, LabelRenamesAConfigurationWhoseLabelHoldsAnEqualsSign) {
  const FixtureCopy copy;
  const fs::path other = copy.dir.path() / "every";
  fs::copy(copy.results, other, fs::copy_options::recursive);
  write_text_file(other / "plan.toml",
                  replaced(read_text_file(other / "plan.toml"), "crossover = 0.80000000000000004",
                           "crossover = \"every\""));
  const Outcome outcome =
      run_report(copy.dir,
                 "study every --no-plots --label 'F3_P100 crossover=every=every' --label "
                 "'F3_P100 crossover=0.8=F3=0.8' --control every");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::string summary = read_text_file(copy.results / "reports/summary.csv");
  EXPECT_NE(summary.find("ta021,every,hypervolume,4,"), std::string::npos) << summary;
  EXPECT_NE(summary.find("ta021,F3=0.8,hypervolume,4,"), std::string::npos) << summary;
  // Two configurations "x" and "x=y": which one "x=y=z" renames cannot be told.
  const Outcome ambiguous =
      run_report(copy.dir,
                 "study every --no-plots --label 'F1_P100 crossover=0.8=x' --label "
                 "'F1_P100 crossover=every=x=y' --label 'x=y=z' --label 'nobody=z' --out out");
  EXPECT_EQ(ambiguous.status, 1);
  EXPECT_EQ(lines_of(ambiguous.err),
            (std::vector<std::string>{"--label x=y=z: 'x' and 'x=y' are both configurations of "
                                      "the study: rename the shorter first",
                                      "--label nobody=z: the study has no configuration 'nobody'",
                                      nothing_written}));
  EXPECT_FALSE(fs::exists(copy.dir.path() / "out"));
}

// A label of every character the default font encoding prints as another typesets in an article
// as it stands, and reaches Markdown without markup.
TEST(UntrustedInputs, LabelsOfAnyCharacterTypesetAsTheyAre) {
  const FixtureCopy copy;
  const Outcome outcome =
      run_report(copy.dir, "study --no-plots --label 'F1_P100=<b>a|b \"c\" --d `e'\\'' ,,f</b>'");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::string markdown = read_text_file(copy.results / "reports/tables.md");
  EXPECT_EQ(markdown.find("<b>"), std::string::npos);
  EXPECT_NE(markdown.find("&lt;b&gt;a\\|b"), std::string::npos) << markdown;
  const fs::path pdflatex = find_program("pdflatex");
  if (pdflatex.empty()) GTEST_SKIP() << "pdflatex is not installed";
  write_text_file(copy.results / "reports/paper.tex",
                  "\\documentclass{article}\n\\usepackage{booktabs}\n\\usepackage{graphicx}\n"
                  "\\begin{document}\n\\input{table_hypervolume}\n\\end{document}\n");
  EXPECT_EQ(run_program("/bin/sh",
                        {"sh", "-c",
                         pdflatex.string() +
                             " -interaction=nonstopmode -halt-on-error paper.tex > /dev/null"},
                        copy.results / "reports"),
            0)
      << read_text_file(copy.results / "reports/paper.log");
}

// --eaf-diff of a configuration with itself is refused (once, on empty fronts, it made a gnuplot
// script of nothing, which lost every picture of the instance); empty fronts are left out, and the
// instance keeps its pictures.
TEST(UntrustedInputs, AttainmentDifferencesNeverCostAnInstanceItsPictures) {
  const FixtureCopy copy;
  const Outcome same = run_report(copy.dir, "study --eaf-diff F1_P100,F1_P100 --out out");
  EXPECT_EQ(same.status, 2);
  EXPECT_EQ(same.err,
            "karvo_report: --eaf-diff 'F1_P100,F1_P100': expected two different configurations "
            "A,B: a configuration differs from itself nowhere\n");
  EXPECT_FALSE(fs::exists(copy.dir.path() / "out"));
  if (find_program("gnuplot").empty()) GTEST_SKIP() << "gnuplot is not installed";
  std::string manifest = read_text_file(copy.results / "runs.csv");
  for (int r = 1; r <= 4; ++r) {
    const std::string front = "ta021_F1_P100_R" + std::to_string(r) + ".dat";
    write_text_file(copy.results / front, "");
    const std::size_t at = manifest.find("," + front + ",") + front.size() + 2;
    manifest.replace(at, manifest.find('\n', at) - at, "0,,");
  }
  write_text_file(copy.results / "runs.csv", manifest);
  const Outcome empty = run_report(copy.dir, "study --partial --eaf-diff F1_P100,F3_P100");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(count_of(empty.err, "holds no point; a run without a point is left out"), 4u)
      << empty.err;
  for (const std::string picture : {"eaf_ta021.png", "boxplots_ta021.png", "eafdiff_ta051.png"}) {
    EXPECT_TRUE(fs::exists(copy.results / "reports" / picture)) << picture << "\n" << empty.err;
  }
}

// Long labels keep their columns apart in the terminal's tables (once two labels of 30
// characters ran together into one word).
TEST(UntrustedInputs, LongLabelsKeepTheTerminalColumnsApart) {
  const FixtureCopy copy;
  const std::string first(30, 'A');
  const std::string second = std::string(29, 'B') + "C";
  const Outcome outcome = run_report(
      copy.dir, "study --no-plots --label F1_P100=" + first + " --label F3_P100=" + second);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> headers = lines_with(outcome.out, "instance      ");
  ASSERT_FALSE(headers.empty()) << outcome.out;
  for (const std::string& header : headers) {
    if (header.find(first) == std::string::npos) continue;
    EXPECT_NE(header.find(first + "  " + second), std::string::npos) << header;
  }
  for (const std::string& row : lines_with(outcome.out, "ta021 ")) {
    EXPECT_EQ(row.find(first), std::string::npos);
    // Each cell starts where its header does.
    for (const std::string& header : headers) {
      if (header.find(first) == std::string::npos || row.size() < header.find(second)) continue;
      EXPECT_EQ(row[header.find(second) - 1], ' ') << row;
    }
  }
}

}  // namespace
}  // namespace karvo

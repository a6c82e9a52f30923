// karvo_report in study mode on the fixture results folder: its outputs, the problems it names
// and its exit status, and the index page as headless Chromium renders it.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/child_process.hpp"
#include "tests/study/report_runner.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// Runs the report program through run_report on a scratch folder and checks what comes back: the
// exit status, the text on standard output and standard error, and the files written. The folder
// is either a FixtureCopy, which a test may damage or thin out first, or an empty
// TemporaryDirectory that karvo_sweep fills, at times with fronts written beside it as another
// program would. Tests share no files, but several reports within one test may share a folder, so
// their order counts there. Tests that need pandas, Chromium or pdflatex are skipped where these
// are not found.
const std::vector<std::string> instances{"ta021", "ta051", "shipped20"};

// The expected counts follow from the shape of the fixture: 3 instances, 2 configurations (F1_P100
// and F3_P100) and 4 replications make 24 runs. Another instance, configuration or replication in
// the fixture would change most of the numbers here and in the later tests that start from the
// same copy.
TEST(StudyReport, WritesEveryTableAndPictureOfTheFixture) {
  const FixtureCopy copy;
  const Outcome outcome =
      run_report(copy.dir, copy.results.string() + " --eaf-diff F1_P100,F3_P100");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find("ta051 (?)"), std::string::npos);  // uncertain best-known value
  EXPECT_NE(outcome.out.find("hypervolume reference point (1.1, 1.1)"), std::string::npos);
  const fs::path reports = copy.results / "reports";
  // 24 runs, eight indicators each: the file instance shipped20 holds ta021's processing times,
  // so it has ta021's best-known makespan, as Taillard's two instances have theirs.
  EXPECT_EQ(lines_of(read_text_file(reports / "indicators.csv")).size(), 1u + 24 * 8);
  // One row per configuration, instance and indicator: 2 * 3 * 8 = 48, and the header makes 49.
  EXPECT_EQ(lines_of(read_text_file(reports / "summary.csv")).size(), 1u + 2 * (3 * 8));
  // One pair per instance and indicator with a direction, seven each.
  EXPECT_EQ(lines_of(read_text_file(reports / "tests.csv")).size(), 1u + 7 + 7 + 7);
  const std::string latex = read_text_file(reports / "table_hypervolume.tex");
  EXPECT_NE(latex.find("\\toprule"), std::string::npos);
  EXPECT_EQ(count_of(latex, "\\textbf{"), instances.size());
  // Markdown puts bold text between two markers, so 3 * 3 + 3 = 12 bold entries show up as 24
  // markers. The count is of markers, hence the factor 2.
  EXPECT_EQ(count_of(read_text_file(reports / "tables.md"), "**"), 2 * (3 * 3 + 3));
  const std::string index = read_text_file(reports / "index.html");
  for (const std::string& instance : instances) {
    for (const std::string kind : {"boxplots_", "eaf_", "eafdiff_", "anytime_"}) {
      for (const std::string extension : {".png", ".svg"}) {
        const fs::path picture = reports / (kind + instance + extension);
        // fs::file_size throws for a file that does not exist, which would end the test at the
        // first missing picture. Taking 0 instead makes a missing picture fail the size check like
        // an empty one, and the loop goes on to name the others.
        EXPECT_GT(fs::exists(picture) ? fs::file_size(picture) : 0, 1000u) << picture;
      }
      // Both a PNG and an SVG are drawn here, and the page has to embed the PNG. The next test
      // covers what it embeds when there is no PNG.
      EXPECT_NE(index.find("src=\"" + kind + instance + ".png\""), std::string::npos);
    }
  }
  // Walks the whole folder rather than a list of names, so a leftover ".part" file is found
  // whichever output it belongs to.
  for (const fs::directory_entry& entry : fs::directory_iterator(reports)) {
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
  }
}

// --formats draws each picture in the formats asked for and no other; index.html shows the SVG
// when there is no PNG, and links only the files there are.
TEST(StudyReport, DrawsThePicturesInTheFormatsAskedFor) {
  struct Case {
    std::string formats;
    std::vector<std::string> drawn;
    std::string shown;  // the image index.html shows, empty for none
  };
  // One case for each way the embedded image is chosen: the PNG when it is drawn, the SVG when it
  // is drawn without a PNG, and no image when there is only a PDF, which is linked but not
  // embedded.
  const Case cases[] = {
      {"png", {".png"}, ".png"},
      {"svg,pdf", {".svg", ".pdf"}, ".svg"},
      {"pdf", {".pdf"}, ""},
  };
  for (const Case& c : cases) {
    // A new copy for each case. In a shared folder the pictures of an earlier case would still be
    // there, and the checks that a format was not drawn would fail.
    const FixtureCopy copy;
    const Outcome outcome = run_report(copy.dir, copy.results.string() + " --formats " + c.formats);
    ASSERT_EQ(outcome.status, 0) << c.formats << ": " << outcome.err;
    const fs::path reports = copy.results / "reports";
    const std::string index = read_text_file(reports / "index.html");
    // Goes through all three formats, not just those asked for, so each case checks what must be
    // absent as well as what must be present. With "svg,pdf", for example, the PNG must have
    // neither a file, nor a link, nor an image in the page.
    for (const std::string extension : {".png", ".svg", ".pdf"}) {
      const bool asked = std::find(c.drawn.begin(), c.drawn.end(), extension) != c.drawn.end();
      const std::string name = "boxplots_" + instances.front() + extension;
      EXPECT_EQ(fs::exists(reports / name), asked) << c.formats << ": " << name;
      EXPECT_EQ(index.find("href=\"" + name + "\">") != std::string::npos, asked)
          << c.formats << ": " << name;
      EXPECT_EQ(index.find("src=\"" + name + "\"") != std::string::npos, extension == c.shown)
          << c.formats << ": " << name;
    }
    // With an empty `shown` the loop above has ruled out the three known extensions of the first
    // instance; this rules out a box plot image of any instance under any name.
    if (c.shown.empty()) {
      EXPECT_EQ(index.find("<img src=\"boxplots_"), std::string::npos);
    }
  }
}

// Damages five inputs in five different ways and expects five lines on standard error, exit status
// 1, and still a report on what is left. Three of the faults are in front files, one is in a
// snapshot file and one in the manifest.
TEST(StudyReport, NamesEachBadInputOnceAndReportsTheRest) {
  const FixtureCopy copy;
  const fs::path& results = copy.results;
  fs::remove(results / "ta021_F1_P100_R2.dat");
  write_text_file(results / "ta051_F3_P100_R1.dat", "3999\t12\t\n4010 7\n");
  // This file is well formed but belongs to another run, so reading it alone shows nothing wrong;
  // the program has to compare it with what is recorded for the run. The message says run 19,
  // which fits runs counted from 1 in instance order: 8 of ta021, 8 of ta051, then the third of
  // shipped20.
  fs::copy_file(results / "ta051_F1_P100_R1.dat", results / "shipped20_F1_P100_R3.dat",
                fs::copy_options::overwrite_existing);
  write_text_file(results / "snapshots/ta021_F3_P100_R4.dat", "1000\t2500\t100\t\n1000\t25\n");
  std::string manifest = read_text_file(results / "runs.csv");
  manifest.resize(manifest.size() - 20);  // the last row cut short, without its line end
  write_text_file(results / "runs.csv", manifest);
  const Outcome outcome = run_report(copy.dir, results.string() + " --partial");
  EXPECT_EQ(outcome.status, 1);
  const std::vector<std::string> errors = lines_of(outcome.err);
  // The messages are compared by position, so their order is part of what is tested: the ta021
  // front and snapshot, then ta051, then shipped20, and the manifest last, although the manifest
  // was damaged last and the files were touched in another order.
  const std::vector<std::string> files{
      (results / "ta021_F1_P100_R2.dat").string() + ": cannot open",
      (results / "snapshots/ta021_F3_P100_R4.dat").string() + ": line 2:",
      (results / "ta051_F3_P100_R1.dat").string() + ": line 2:",
      (results / "shipped20_F1_P100_R3.dat").string() + ": not the front of run 19",
      (results / "runs.csv").string() + ": line 25: truncated",
  };
  // Has to be an ASSERT: the loop below indexes `errors` by the positions of `files`, and would
  // read past its end if there were fewer messages.
  ASSERT_EQ(errors.size(), files.size()) << outcome.err;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // rfind with position 0 can match only at the very start, so this is a "starts with" test. It
    // leaves the rest of each message, after the file and line, free to change.
    EXPECT_EQ(errors[i].rfind(files[i], 0), 0u) << errors[i];
  }
  // Four of the five faults cost a run: the missing front, the malformed one, the one of another
  // run and the row cut short, so 24 - 4 = 20 remain. The bad snapshot file costs none; its run
  // still counts, and the attainment picture of ta021 is still drawn.
  const fs::path reports = results / "reports";
  EXPECT_TRUE(fs::exists(reports / "index.html"));
  EXPECT_TRUE(fs::exists(reports / "eaf_ta021.png"));
  // 20 runs left, eight indicators each (shipped20 is ta021 by its data).
  EXPECT_EQ(lines_of(read_text_file(reports / "indicators.csv")).size(), 1u + 20 * 8);
}

TEST(StudyReport, OneReplicationGivesNoTestSaidOnce) {
  const FixtureCopy copy;
  std::string manifest;
  for (const std::string& line : lines_of(read_text_file(copy.results / "runs.csv"))) {
    // `manifest` is empty only for the first line, so this keeps the header and then just the rows
    // of replication 1. That leaves 6 runs, one per instance and configuration. --partial goes
    // with a manifest that lists fewer runs than the full fixture does.
    if (manifest.empty() || line.find("_R1.dat") != std::string::npos) manifest += line + "\n";
  }
  write_text_file(copy.results / "runs.csv", manifest);
  const Outcome outcome = run_report(copy.dir, copy.results.string() + " --no-plots --partial");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // Three instances lack a second replication, yet the remark may appear only once in the whole
  // output. tests.csv is still written, with nothing but its header.
  EXPECT_EQ(count_of(outcome.out, "Fewer than two replications"), 1u);
  EXPECT_EQ(lines_of(read_text_file(copy.results / "reports/tests.csv")).size(), 1u);
}

TEST(StudyReport, OptionsReferenceFileAndUsageErrors) {
  const FixtureCopy copy;
  // The ideal point takes the smallest value of each objective on its own: 2200 from the second
  // line and 0 from the first, hence the "2200, 0" expected below. No single point of the set has
  // both values.
  const fs::path reference = copy.dir.write("ta021_reference.dat", "2300\t0\t\n2200\t500\t\n");
  const Outcome given = run_report(copy.dir, copy.results.string() + " --no-plots --hv-ref 1.5" +
                                                 " --reference ta021=" + reference.string());
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_NE(given.out.find("ta021_reference.dat"), std::string::npos);
  EXPECT_NE(given.out.find("2200, 0"), std::string::npos);  // ideal point of the given set
  EXPECT_NE(given.out.find("(1.5, 1.5)"), std::string::npos);
  EXPECT_EQ(given.out.find("is dominated by the study's fronts"), std::string::npos);
  // A reference set the study's fronts beat is said to be so, once per instance.
  const fs::path weak =
      copy.dir.write("weak.dat", "# far from the fronts\n4600, 3000\n4700 2900\n");
  // Both references are given in one call, and only the weak one may be named as dominated. The
  // set for ta021 is the one that passed without the remark in the run above, so a count of 1
  // shows that each instance is judged by its own set.
  const Outcome dominated = run_report(
      copy.dir, copy.results.string() + " --no-plots --reference ta051=" + weak.string() +
                    " --reference ta021=" + reference.string());
  EXPECT_EQ(dominated.status, 0) << dominated.err;
  EXPECT_EQ(count_of(dominated.out, "is dominated by the study's fronts"), 1u);
  EXPECT_NE(dominated.out.find("ta051: the given reference set " + weak.string() +
                               " is dominated by the study's fronts"),
            std::string::npos);
  struct Case {
    std::string arguments;
    int status;
  };
  // The exit statuses tell the kinds of failure apart: 2 for an option that is malformed or out of
  // range, 1 for a results folder that cannot be used, and 0 for --help, although --help makes no
  // report.
  const Case cases[] = {
      {copy.results.string() + " --hv-ref -1", 2},
      {copy.results.string() + " --eaf-diff F1_P100", 2},
      {copy.results.string() + " --reference ta021", 2},
      {copy.results.string() + " --help", 0},
      {(copy.dir.path() / "nowhere").string() + " --no-plots", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run_report(copy.dir, c.arguments).status, c.status) << c.arguments;
}

// Two results folders that differ in one setting of their plans must not be merged under one
// label. The setting that differs is added to the label, which turns the two labels into four
// configurations over 24 + 24 = 48 runs.
TEST(StudyReport, SettingsThatDifferBetweenFoldersJoinTheConfiguration) {
  const FixtureCopy copy;
  const fs::path other = copy.dir.path() / "every";
  fs::copy(copy.results, other, fs::copy_options::recursive);
  std::string plan = read_text_file(other / "plan.toml");
  // The fixture's plan must contain this key: without it the position is npos and replace throws.
  // The length runs from the key to the end of its line, so the line break stays and the next key
  // keeps its own line.
  const std::size_t crossover = plan.find("crossover = ");
  plan.replace(crossover, plan.find('\n', crossover) - crossover, "crossover = \"every\"");
  write_text_file(other / "plan.toml", plan);
  const Outcome outcome =
      run_report(copy.dir, copy.results.string() + " " + other.string() + " --no-plots");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("48 runs, 3 instances, 4 configurations"), std::string::npos);
  const std::string summary = read_text_file(copy.results / "reports/summary.csv");
  // The 4 after the indicator is the number of replications in each group. Had the folders been
  // pooled, a single F3_P100 row would have held 8.
  EXPECT_NE(summary.find("ta021,F3_P100 crossover=every,hypervolume,4,"), std::string::npos);
  EXPECT_NE(summary.find("ta021,F3_P100 crossover=0.8,hypervolume,4,"), std::string::npos);
  // With two folders and no --out, the report goes into the first folder given, and the second is
  // only read.
  EXPECT_FALSE(fs::exists(other / "reports"));
  // The two F3_P100 configurations ran the same runs: both are the best, a tie, not the first.
  const std::vector<std::string> ta021 = lines_with(outcome.out, "ta021 ");
  ASSERT_GE(ta021.size(), 3u);  // the bounds and one row per quality indicator
  for (std::size_t row = 1; row < 4; ++row) EXPECT_EQ(count_of(ta021[row], " *"), 2u) << ta021[row];
}

// Checks that the two programs agree on the files between them: the sweep writes the folder here,
// so a change of its format that the report does not follow shows up, which a stored fixture would
// not reveal.
TEST(StudyReport, ReportsWhatKarvoSweepWrites) {
  const TemporaryDirectory dir;
  dir.write("plan.toml",
            "[experiment]\nresults = \"results/small\"\nfun_types = [1, 3]\n"
            "population_sizes = [20]\nreplications = 3\nsnapshots = [200, 1000]\n"
            "[algorithm]\nevaluation_budget = 2000\n"
            "[[instance]]\ntaillard = \"ta001-ta002\"\n");
  // Run through a shell because of the redirection. The working folder is the scratch folder, so
  // the plan's relative path "results/small" ends up inside it.
  ASSERT_EQ(run_program("/bin/sh",
                        {"sh", "-c", std::string(KARVO_SWEEP_PROGRAM) + " plan.toml > sweep.txt"},
                        dir.path()),
            0);
  const Outcome outcome = run_report(dir, "results/small --eaf-diff F1_P20,F3_P20");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  // 2 types * 1 population size * 3 replications * 2 instances = 12 runs. The labels F1_P20 and
  // F3_P20 used in --eaf-diff come from the type and the population size in the plan.
  EXPECT_NE(outcome.out.find("12 runs, 2 instances, 2 configurations"), std::string::npos);
  for (const std::string name : {"anytime_ta001.png", "eafdiff_ta002.svg", "index.html"}) {
    EXPECT_TRUE(fs::exists(dir.path() / "results/small/reports" / name)) << name;
  }
}

// A results folder of karvo_sweep in `dir`: two types, three replications, ta001 and ta002.
void sweep_small_study(const TemporaryDirectory& dir) {
  dir.write("plan.toml",
            "[experiment]\nresults = \"results/small\"\nfun_types = [1, 3]\n"
            "population_sizes = [20]\nreplications = 3\nsnapshots = [200, 1000]\n"
            "[algorithm]\nevaluation_budget = 2000\n"
            "[[instance]]\ntaillard = \"ta001-ta002\"\n");
  // A failed ASSERT leaves only this helper, not the test that called it. The failure is still
  // recorded against that test, which then goes on to its next statement.
  ASSERT_EQ(run_program("/bin/sh",
                        {"sh", "-c", std::string(KARVO_SWEEP_PROGRAM) + " plan.toml > sweep.txt"},
                        dir.path()),
            0);
}

// Three folders of one algorithm each, as a study of three plans: each configuration keeps its
// record's label, and two folders that give one label to different configurations add the
// settings they read that differ between them, never a checksum or a key their kind ignores. A
// plan's [[configuration]] names are its labels as they are; --label renames a label holding '='.
TEST(StudyReport, LabelsNameTheConfigurationsAsTheirPlansDo) {
  const TemporaryDirectory dir;
  // The plans are put together from pieces whose order matters in TOML. `designs` and the start of
  // `common` belong to [experiment]; `common` then opens [algorithm], so keys added after it are
  // algorithm settings. `instance` opens a table of its own and has to come last.
  const std::string designs = "fun_types = [3]\npopulation_sizes = [20]\n";
  const std::string common = "replications = 2\n[algorithm]\nevaluation_budget = 1000\n";
  const std::string instance = "[[instance]]\ntaillard = \"ta001\"\n";
  dir.write("default.toml", "[experiment]\nresults = \"default\"\n" + designs + common + instance);
  dir.write("memetic.toml", "[experiment]\nresults = \"memetic\"\n" + designs + common +
                                "initialization = \"neh\"\nlocal_search = \"insertion\"\n" +
                                instance);
  dir.write("greedy.toml", "[experiment]\nresults = \"greedy\"\n" + common +
                               "kind = \"iterated-greedy\"\n" + instance);
  dir.write("named.toml", "[experiment]\nresults = \"named\"\n" + designs + common +
                              "[[configuration]]\nname = \"MOEA-D\"\n[[configuration]]\n"
                              "name = \"memetic\"\ninitialization = \"neh\"\n"
                              "local_search = \"insertion\"\n[[configuration]]\nname = \"IG\"\n"
                              "kind = \"iterated-greedy\"\n" +
                              instance);
  for (const std::string plan : {"default", "memetic", "greedy", "named"}) {
    ASSERT_EQ(run_program(
                  "/bin/sh",
                  {"sh", "-c", std::string(KARVO_SWEEP_PROGRAM) + " " + plan + ".toml > /dev/null"},
                  dir.path()),
              0)
        << plan;
  }
  // The old label itself holds two '=' signs, so the third is the one that separates it from the
  // new name "memetic (plan)". The single quotes keep the spaces and parentheses in one argument.
  // The new name also keeps this configuration apart from the one called "memetic" in the fourth
  // plan.
  const Outcome outcome =
      run_report(dir,
                 "default memetic greedy named --no-plots --out report --label "
                 "'F3_P20 initialization=neh local_search=insertion=memetic (plan)'");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  std::set<std::string> labels;
  for (const std::string& line :
       lines_with(read_text_file(dir.path() / "report/summary.csv"), ",hypervolume,")) {
    // Cuts out the second field. In "ta001,IG,hypervolume," the commas are at 5 and 8, so the
    // label starts at 6 and is 8 - 5 - 1 = 2 characters long. This works as long as no label holds
    // a comma.
    const std::size_t comma = line.find(',');
    labels.insert(line.substr(comma + 1, line.find(',', comma + 1) - comma - 1));
  }
  EXPECT_EQ(labels,
            (std::set<std::string>{"F3_P20 initialization=random local_search=none",
                                   "memetic (plan)", "IG-makespan", "MOEA-D", "memetic", "IG"}));
  // The plans differ in more than the labels show. Neither checksums nor the kind of algorithm may
  // be used to tell two configurations apart, in the tables or anywhere else in the output.
  EXPECT_EQ(outcome.out.find("checksums"), std::string::npos);
  EXPECT_EQ(outcome.out.find("kind="), std::string::npos);
}

TEST(StudyReport, ImportedFrontsJoinEveryTableTestAndPicture) {
  const TemporaryDirectory dir;
  sweep_small_study(dir);
  // One file per run, as another program may write them: commas, decimals, a comment.
  for (const std::string instance : {"ta001", "ta002"}) {
    for (int r = 1; r <= 3; ++r) {
      dir.write("other/" + instance + "_R" + std::to_string(r) + ".txt",
                "# makespan, tardiness\n" + std::to_string(1290 + r) + ".5, 900\n" +
                    std::to_string(1400 + r) + ", 600.25\n");
    }
  }
  // A listing with CRLF line ends and a byte-order mark, of one file holding numbered sets.
  dir.write("sets/runs.csv",
            "\xEF\xBB\xBFinstance,replication,file\r\nta001,1,all.dat\r\nta001,2,all.dat\r\n"
            "ta001,3,all.dat\r\n");
  // The third column is the number of the set, and the listing names this one file for
  // replications 1, 2 and 3. Replications 1 and 2 thus get one point each, and replication 3 gets
  // two.
  dir.write("sets/all.dat", "1350 700 1\n1360 650 2\n1340 720 3\n1500 500 3\n");
  const Outcome outcome =
      run_report(dir,
                 "results/small --fronts rival=other --fronts Sets=sets --label F3_P20=Tchebycheff "
                 "--control Tchebycheff --eaf-diff rival,Tchebycheff --out paper");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  // 12 runs of the sweep, 6 of rival (two instances, three runs) and 3 of Sets (ta001 only) make
  // 21. The four configurations are F1_P20, Tchebycheff, rival and Sets; the new name given to
  // F3_P20 adds none.
  EXPECT_NE(outcome.out.find("1 results folder and 2 imported configurations, 21 runs, 2 "
                             "instances, 4 configurations"),
            std::string::npos)
      << outcome.out;
  EXPECT_FALSE(fs::exists(dir.path() / "results/small/reports"));
  const fs::path paper = dir.path() / "paper";
  const std::string summary = read_text_file(paper / "summary.csv");
  EXPECT_NE(summary.find("ta002,rival,hypervolume,3,"), std::string::npos);
  EXPECT_NE(summary.find("ta001,Sets,hypervolume,3,"), std::string::npos);
  EXPECT_EQ(summary.find("F3_P20"), std::string::npos);
  // Every pair of the four on ta001, three on ta002, for each of the six directed indicators.
  EXPECT_EQ(lines_with(read_text_file(paper / "tests.csv"), ",hypervolume,").size(), 6u + 3u);
  // With Tchebycheff as the control, the four configurations give three comparisons, one for each
  // of the others, so each hypervolume row has to name the control.
  const std::vector<std::string> wins =
      lines_with(read_text_file(paper / "win_tie_loss.csv"), "hypervolume,");
  ASSERT_EQ(wins.size(), 3u);
  for (const std::string& line : wins)
    EXPECT_NE(line.find(",Tchebycheff,TRUE,"), std::string::npos);
  // The imported runs' indicators, with no type or population of the sweep's.
  EXPECT_NE(read_text_file(paper / "indicators.csv").find(",NA,ta001,Sets,NA,NA,2,all.dat,"),
            std::string::npos);
  // No --formats is given, so this also fixes the default: each picture as PNG, SVG and PDF. The
  // names cover all four kinds of picture on both instances, including the Gantt chart.
  for (const std::string name : {"eaf_ta001", "eafdiff_ta002", "gantt_ta001", "anytime_ta002"}) {
    for (const std::string extension : {".png", ".svg", ".pdf"}) {
      EXPECT_TRUE(fs::exists(paper / (name + extension))) << name << extension;
    }
  }
  const std::string script = read_text_file(paper / "plots_ta001.gp");
  EXPECT_NE(script.find("title \"Sets median\""), std::string::npos);
  // 1000 is the second snapshot in the plan of the sweep and 3 is its number of replications. The
  // row carries the new label, so --label reaches the data over time too.
  EXPECT_NE(read_text_file(paper / "anytime.csv").find("ta001,Tchebycheff,1000,3,"),
            std::string::npos);
  const std::string index = read_text_file(paper / "index.html");
  for (const std::string part :
       {"<a href=\"#instance-ta001\">", "<h2 id=\"instance-ta002\">", "<th>Holm p</th>",
        "<a href=\"gantt_ta001.svg\"><img src=\"gantt_ta001.png\"", "gantt_ta001.pdf", "+ / = / -",
        "smallest two-sided p"}) {
    EXPECT_NE(index.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(index.find("640px"), std::string::npos);

  // The same labels keep their colours in a report of other configurations, in another order
  // (these four labels hash to four different colours of the palette).
  const auto colour_of = [](const std::string& gp, const std::string& label) {
    // Finds the curve by its title and then searches backwards for the nearest colour before it,
    // since the script gives the colour ahead of the title. `linecolor rgb "` is 15 characters
    // long, and the 7 after it are a colour such as #rrggbb.
    const std::size_t title = gp.find("title \"" + label + " median\"");
    const std::size_t colour = gp.rfind("linecolor rgb \"", title);
    return gp.substr(colour + 15, 7);
  };
  const Outcome again =
      run_report(dir, "results/small --fronts Sets=sets --label F1_P20=Sets1 --no-plots --out two");
  ASSERT_EQ(again.status, 0) << again.err;
  // This report has no results folder at all, only imported fronts, and names them in the opposite
  // order from the first. A colour given out by position would therefore change; one that depends
  // on the label alone does not.
  ASSERT_EQ(run_report(dir, "--fronts Sets=sets --fronts rival=other --out three").status, 0);
  const std::string three = read_text_file(dir.path() / "three/plots_ta001.gp");
  EXPECT_EQ(colour_of(script, "Sets"), colour_of(three, "Sets"));
  EXPECT_EQ(colour_of(script, "rival"), colour_of(three, "rival"));
  // Without this, a report that drew every curve in one colour would pass the two checks above.
  EXPECT_NE(colour_of(three, "Sets"), colour_of(three, "rival"));
}

TEST(StudyReport, WritesNothingWhenAnOptionOrItsFileIsRefused) {
  const FixtureCopy copy;
  copy.dir.write("bad_reference.dat", "2300 12\n2200 x\n");
  copy.dir.write("bad_bounds.csv", "instance,ideal_makespan\nta021,1\n");
  // A sound front next to a file whose name matches no instance: the folder as a whole has to be
  // refused because of notes.txt, not imported in part.
  copy.dir.write("fronts/ta021_R1.dat", "2300 12\n");
  copy.dir.write("fronts/notes.txt", "not a front\n");
  const std::string study = copy.results.string();
  struct Case {
    std::string arguments;
    std::string first_line;
  };
  // Each option here is well formed, so the exit status is 1 and not 2; what is wrong is the file
  // it names or its fit with this study. The second --attainment case shows that one unknown name
  // is enough, even after a valid one.
  const Case cases[] = {
      {"--reference ta021=bad_reference.dat", "bad_reference.dat: line 2: 'x' is not a finite"},
      {"--reference ta999=bad_reference.dat",
       "bad_reference.dat: --reference: the study has no instance 'ta999'"},
      {"--bounds bad_bounds.csv", "bad_bounds.csv: line 1: no column 'ideal_tardiness'"},
      {"--bounds missing.csv", "missing.csv: cannot open"},
      {"--fronts x=nowhere", "nowhere: --fronts: not a directory"},
      {"--fronts x=fronts",
       "fronts/notes.txt: instance 'notes' is not one of the study's (ta021, ta051, shipped20)"},
      {"--fronts F1_P100=fronts", "--fronts F1_P100=fronts: the study has a configuration"},
      {"--label F9_P100=x", "--label F9_P100=x: the study has no configuration 'F9_P100'"},
      {"--label F1_P100=F3_P100", "--label F1_P100=F3_P100: the study has a configuration"},
      {"--control nobody", "--control: the study has no configuration 'nobody'"},
      {"--attainment F1_P100 --attainment nobody",
       "--attainment: the study has no configuration 'nobody'"},
  };
  for (const Case& c : cases) {
    // All cases share one fixture copy and one output folder name. That works only because nothing
    // may be written: a folder made by one case would also fail the checks of the cases after it.
    const Outcome outcome = run_report(copy.dir, study + " " + c.arguments + " --out out");
    EXPECT_EQ(outcome.status, 1) << c.arguments;
    // Only the start of the first line and the whole last line are compared, so a refused file may
    // have further messages in between.
    EXPECT_EQ(outcome.err.rfind(c.first_line, 0), 0u) << outcome.err;
    EXPECT_EQ(lines_of(outcome.err).back(),
              "karvo_report: nothing was written, as the options could not be taken");
    EXPECT_FALSE(fs::exists(copy.dir.path() / "out")) << c.arguments;
    EXPECT_FALSE(fs::exists(copy.results / "reports")) << c.arguments;
  }
}

// Every option is checked before the analysis: a bad one is one line naming it (then, for one
// the study itself refuses, the line that nothing was written), and no file, folder or table is
// made. Bad usage exits 2; an option the study cannot take exits 1, as a file it names does.
TEST(StudyReport, RefusesEveryBadOptionInOneLineBeforeWritingAnything) {
  const FixtureCopy copy;
  // A plain file where --out expects a folder, given directly and as the parent of a folder still
  // to be made. Its contents are compared after each case to show that it was not overwritten.
  copy.dir.write("afile", "not a folder\n");
  const std::string study = copy.results.string();
  const std::string nothing_written =
      "karvo_report: nothing was written, as the options could not be taken";
  struct Case {
    std::string arguments;
    int status;
    std::vector<std::string> errors;
  };
  // The two groups differ in form. Bad usage gives exactly one line, starting with the program's
  // name, and status 2. An option the study cannot take gives one line per problem, starting with
  // the option or path, then the line that nothing was written, and status 1. Two unknown names in
  // one --eaf-diff thus give three lines.
  const Case cases[] = {
      {study + " --hv-ref 1 --out out",
       2,
       {"karvo_report: --hv-ref: --hv-ref must be a finite number above 1 (the normalised nadir) "
        "and at most 1e100 (see --help)"}},
      {study + " --hv-ref x --out out",
       2,
       {"karvo_report: --hv-ref: --hv-ref 'x' is not a number (see --help)"}},
      {study + " --eaf-diff F1_P100 --out out",
       2,
       {"karvo_report: --eaf-diff 'F1_P100': expected two configurations A,B"}},
      {study + " --eaf-diff F1_P100, --out out",
       2,
       {"karvo_report: --eaf-diff 'F1_P100,': expected two configurations A,B"}},
      {study + " --reference ta021 --out out",
       2,
       {"karvo_report: --reference 'ta021': expected INSTANCE=FILE"}},
      {study + " --reference ta021=a.dat --reference ta021=b.dat --out out",
       2,
       {"karvo_report: --reference: instance 'ta021' given twice"}},
      {study + " --fronts other --out out",
       2,
       {"karvo_report: --fronts 'other': expected LABEL=DIR"}},
      {study + " --fronts x=a --fronts x=b --out out",
       2,
       {"karvo_report: --fronts: label 'x' given twice"}},
      {study + " --label F1_P100 --out out",
       2,
       {"karvo_report: --label 'F1_P100': expected OLD=NEW"}},
      {study + " --plot-time-limit 0 --out out",
       2,
       {"karvo_report: --plot-time-limit: Value 0 not in range 1 to 86400 (see --help)"}},
      {study + " --formats png,gif --out out",
       2,
       {"karvo_report: --formats: 'gif' is not a picture format: svg, png or pdf"}},
      {study + " --formats png,png --out out", 2, {"karvo_report: --formats: png is given twice"}},
      {study + " --bogus --out out",
       2,
       {"karvo_report: The following argument was not expected: --bogus (see --help)"}},
      {"--no-plots --out out",
       2,
       {"karvo_report: RESULTS is required: a results folder of karvo_sweep, or --fronts (see "
        "--help)"}},
      {"--fronts x=fronts",
       2,
       {"karvo_report: --out is required when no results folder is given (see --help)"}},
      {study + " --eaf-diff F1_P100,F2_P100 --out out",
       1,
       {"--eaf-diff: the study has no configuration 'F2_P100'", nothing_written}},
      {study + " --eaf-diff F9_P100,F8_P100 --out out",
       1,
       {"--eaf-diff: the study has no configuration 'F9_P100'",
        "--eaf-diff: the study has no configuration 'F8_P100'", nothing_written}},
      // --eaf-diff and --control name configurations as --label leaves them.
      {study + " --label F1_P100=one --eaf-diff F1_P100,F3_P100 --out out",
       1,
       {"--eaf-diff: the study has no configuration 'F1_P100'", nothing_written}},
      {study + " --label F1_P100=one --control F1_P100 --out out",
       1,
       {"--control: the study has no configuration 'F1_P100'", nothing_written}},
      {study + " --out afile", 1, {"afile: --out: not a directory", nothing_written}},
      {study + " --out afile/report", 1, {"afile: --out: not a directory", nothing_written}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run_report(copy.dir, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments;
    // Compares all of standard error, line by line, so an extra message fails as well as a changed
    // one. Standard output must stay empty, so no table is printed before the options are checked.
    EXPECT_EQ(lines_of(outcome.err), c.errors) << c.arguments;
    EXPECT_EQ(outcome.out, "") << c.arguments;
    EXPECT_FALSE(fs::exists(copy.dir.path() / "out")) << c.arguments;
    EXPECT_FALSE(fs::exists(copy.results / "reports")) << c.arguments;
    EXPECT_EQ(read_text_file(copy.dir.path() / "afile"), "not a folder\n") << c.arguments;
  }
}

// Bounds saved by one report let another be read on the same scale, although the values are
// normalised by a reference set that depends on the runs present. The steps build on each other:
// `first` supplies the bounds, and the manifest is halved only after the full study has been
// compared.
TEST(StudyReport, BoundsReadBackMeasureAnotherReportInTheSameUnits) {
  const FixtureCopy copy;
  ASSERT_EQ(run_report(copy.dir, copy.results.string() + " --no-plots --out first").status, 0);
  const fs::path first = copy.dir.path() / "first";
  // The same study with its bounds read back: every figure as before.
  ASSERT_EQ(run_report(copy.dir, copy.results.string() + " --no-plots --out same --bounds " +
                                     (first / "bounds.csv").string())
                .status,
            0);
  EXPECT_EQ(read_text_file(copy.dir.path() / "same/indicators.csv"),
            read_text_file(first / "indicators.csv"));
  // Half the runs: their own reference sets would span less, the bounds read back do not.
  std::string manifest;
  // Keeps the header and replications 1 and 2, which is 12 of the 24 runs.
  for (const std::string& line : lines_of(read_text_file(copy.results / "runs.csv"))) {
    if (manifest.empty() || line.find("_R1.dat") != std::string::npos ||
        line.find("_R2.dat") != std::string::npos) {
      manifest += line + "\n";
    }
  }
  write_text_file(copy.results / "runs.csv", manifest);
  ASSERT_EQ(
      run_report(copy.dir, copy.results.string() + " --no-plots --partial --out half --bounds " +
                               (first / "bounds.csv").string())
          .status,
      0);
  // Keeps the instance and columns 3 to 6 of each row, counted from 0, and drops the others, which
  // are not compared. The header goes through the same steps, so each line needs at least seven
  // fields.
  const auto bounds_of = [](const fs::path& file) {
    std::vector<std::string> rows;
    for (const std::string& line : lines_of(read_text_file(file))) {
      std::vector<std::string> fields;
      std::stringstream row(line);
      for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
      rows.push_back(fields[0] + " " + fields[3] + " " + fields[4] + " " + fields[5] + " " +
                     fields[6]);
    }
    return rows;
  };
  EXPECT_EQ(bounds_of(copy.dir.path() / "half/bounds.csv"), bounds_of(first / "bounds.csv"));
  // The counterpart of the check above: the same half of the runs without --bounds has to give
  // other bounds. If it did not, the equality above would hold even with --bounds ignored.
  const Outcome own =
      run_report(copy.dir, copy.results.string() + " --no-plots --partial --out own");
  EXPECT_NE(bounds_of(copy.dir.path() / "own/bounds.csv"), bounds_of(first / "bounds.csv"));
  EXPECT_NE(own.out.find("union of fronts"), std::string::npos);
}

TEST(StudyReport, SaysWhenNoTestCanBeSignificantAndWhyThereIsNoFriedmanTest) {
  const FixtureCopy copy;
  std::string manifest;
  // Keeps ta021 without replication 4, so 2 configurations with 3 runs each on a single instance.
  // Both cuts are needed: the lost replication makes significance impossible, and the single
  // instance rules out the Friedman test.
  for (const std::string& line : lines_of(read_text_file(copy.results / "runs.csv"))) {
    if (manifest.empty() ||
        (line.find(",ta021,") != std::string::npos && line.find("_R4.dat") == std::string::npos)) {
      manifest += line + "\n";
    }
  }
  write_text_file(copy.results / "runs.csv", manifest);
  const Outcome outcome = run_report(copy.dir, copy.results.string() + " --no-plots --partial");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // Three and three values can be ranked in 20 ways (6 choose 3). The most extreme split in each
  // direction gives 2 / 20 = 0.1, which is above 5%. With the fixture's four and four it would be
  // 2 / 70, about 0.029, and the remark would not hold.
  const std::string unreachable =
      "With 3 and 3 replications no rank-sum test can reach 5%: the smallest two-sided p they "
      "allow is 0.1";
  const std::string no_friedman =
      "No Friedman test: it ranks the configurations across "
      "instances, and the study has one.";
  EXPECT_EQ(count_of(outcome.out, unreachable), 1u);
  EXPECT_EQ(count_of(outcome.out, no_friedman), 1u);
  EXPECT_EQ(count_of(outcome.out, "Friedman test on"), 0u);
  const std::string index = read_text_file(copy.results / "reports/index.html");
  EXPECT_NE(index.find(unreachable), std::string::npos);
  EXPECT_NE(index.find(no_friedman), std::string::npos);
  EXPECT_EQ(lines_of(read_text_file(copy.results / "reports/friedman.csv")).size(), 1u);
}

TEST(StudyReport, PandasReadsTheCsvFilesAsTheyAre) {
  const fs::path python =
      fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : find_program("python3");
  const FixtureCopy copy;
  // The order matters: with no Python found, the first half decides and no program is started.
  // Python without pandas makes the import fail, and the test is skipped in the same way.
  if (python.empty() ||
      run_program(python, {"python3", "-c", "import pandas"}, copy.dir.path()) != 0) {
    GTEST_SKIP() << "python3 with pandas is not installed";
  }
  ASSERT_EQ(run_report(copy.dir, copy.results.string() + " --no-plots").status, 0);
  const std::string script =
      "import pandas as pd\n"
      "r = 'study/reports/'\n"
      "i = pd.read_csv(r + 'indicators.csv')\n"
      "t = pd.read_csv(r + 'tests.csv')\n"
      "f = pd.read_csv(r + 'friedman.csv')\n"
      "s = pd.read_csv(r + 'summary.csv')\n"
      "print(i.shape, i['value'].dtype, t['exact'].dtype, t['significant'].dtype,\n"
      "      f['p_vs_best'].isna().sum(), s.shape)\n";
  copy.dir.write("read.py", script);
  ASSERT_EQ(
      run_program("/bin/sh", {"sh", "-c", python.string() + " read.py > read.txt 2>/dev/null"},
                  copy.dir.path()),
      0);
  // The rows are those counted in the first test without their headers: 24 * 8 = 192 and 2 * 3 * 8
  // = 48. pandas reports float64 and bool only if every entry of the column reads as such; one
  // stray word would turn it into a column of objects.
  EXPECT_EQ(read_text_file(copy.dir.path() / "read.txt"),
            "(192, 10) float64 bool bool 3 (48, 12)\n");
}

// The share of pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced) that differ from
// its top-left pixel; -1 when the file is not such a PNG.
double non_background_share(const std::string& png) {
  // PNG stores its integers with the highest byte first. Each char goes through unsigned char
  // because a plain char may be signed, and a byte such as 0x80 would then be widened with ones
  // above it. The caller makes sure that four bytes are left at `at`.
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 3]));
  };
  // 33 bytes are the 8 of the signature and the whole first chunk: 4 for its length, 4 for its
  // type, 13 of data and 4 of checksum. After this check the fixed positions read below exist.
  if (png.size() < 33 || png.compare(1, 3, "PNG") != 0) return -1;
  const std::uint32_t width = u32(16);
  const std::uint32_t height = u32(20);
  const int colour_type = static_cast<unsigned char>(png[25]);
  // Byte 24 is the bit depth, 25 the colour type (2 is RGB, 6 is RGBA) and 28 the interlacing. The
  // decoding below takes whole bytes per channel and rows in order, so other kinds of PNG are
  // turned away here.
  if (png[24] != 8 || (colour_type != 2 && colour_type != 6) || png[28] != 0) return -1;
  const std::size_t channels = colour_type == 6 ? 4 : 3;
  std::string compressed;
  // A chunk is length, type, data and checksum, so the next one starts 12 + length bytes further
  // on. The picture data may be split over several IDAT chunks that form one compressed stream;
  // they have to be joined before they are decompressed.
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = u32(at);
    if (png.compare(at + 4, 4, "IDAT") == 0) compressed += png.substr(at + 8, length);
    at += 12 + length;
  }
  const std::size_t stride = width * channels;
  // Each row is preceded by one byte naming its filter, hence stride + 1. A picture of 1200 by
  // 2000 pixels in RGB has a stride of 3600 and needs 3601 * 2000 = 7202000 bytes.
  std::vector<unsigned char> raw((stride + 1) * height);
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                 compressed.size()) != Z_OK) {
    return -1;
  }
  // `previous` starts as zeros because PNG defines the row above the first one that way, so the
  // first row needs no special case.
  std::vector<unsigned char> previous(stride, 0), row(stride);
  std::vector<unsigned char> background;
  std::size_t different = 0;
  for (std::uint32_t y = 0; y < height; ++y) {
    const unsigned char filter = raw[y * (stride + 1)];
    const unsigned char* line = &raw[y * (stride + 1) + 1];
    for (std::size_t i = 0; i < stride; ++i) {
      // The three neighbours a filter may use: a is the same channel of the pixel to the left, b
      // the byte above, and c the one above and to the left. They come from rows already decoded,
      // not from `raw`, and count as 0 beyond the left edge.
      const int a = i >= channels ? row[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= channels ? previous[i - channels] : 0;
      int predictor = 0;
      if (filter == 1) predictor = a;
      if (filter == 2) predictor = b;
      if (filter == 3) predictor = (a + b) / 2;
      // The Paeth filter takes the neighbour nearest to a + b - c, and on a tie prefers a, then b.
      // With a = 10, b = 20 and c = 12 the estimate is 18, the distances are 8, 2 and 6, and b is
      // taken.
      if (filter == 4) {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
      }
      // PNG adds modulo 256, which the cast does: 250 + 10 = 260 is stored as 4.
      row[i] = static_cast<unsigned char>(line[i] + predictor);
    }
    // Can be taken only now, once the first row is decoded, and before the pixels of that row are
    // compared with it.
    if (y == 0) background.assign(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(channels));
    for (std::size_t x = 0; x < width; ++x) {
      if (!std::equal(background.begin(), background.end(),
                      row.begin() + static_cast<std::ptrdiff_t>(x * channels))) {
        ++different;
      }
    }
    // The next row is predicted from this one in its decoded form, so the copy has to come after
    // the whole row is done.
    previous = row;
  }
  return static_cast<double>(different) / (static_cast<double>(width) * height);
}

// The command that starts headless Chromium, `chromium` found, with a profile of its own in
// `dir`, up to the options of what it is to do.
std::string headless_chromium(const fs::path& chromium, const TemporaryDirectory& dir) {
  std::string browser = chromium.string() +
                        " --headless --disable-gpu --no-first-run --disable-background-networking"
                        " --disable-component-update --disable-sync --user-data-dir=" +
                        (dir.path() / "chromium-profile").string();
  // Chromium refuses to start as root with its sandbox on, as is common in containers.
  if (geteuid() == 0) browser += " --no-sandbox";
  return browser;
}

TEST(StudyReport, IndexPageShowsTablesAndPicturesInChromium) {
  const fs::path chromium = find_program("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  const FixtureCopy copy;
  ASSERT_EQ(run_report(copy.dir, copy.results.string() + " --eaf-diff F1_P100,F3_P100").status, 0);
  const fs::path page = copy.results / "reports/index.html";
  const std::string browser = headless_chromium(chromium, copy.dir);
  const fs::path screenshot = copy.dir.path() / "index.png";
  const std::string url = "file://" + page.string();
  // Two separate runs of the browser, one for the page as text and one for its picture. The &&
  // makes a failure of either one fail the command.
  ASSERT_EQ(run_program("/bin/sh",
                        {"sh", "-c",
                         browser + " --dump-dom " + url + " > dom.html 2> /dev/null && " + browser +
                             " --screenshot=" + screenshot.string() + " --window-size=1200,2000 " +
                             url + " > /dev/null 2>&1"},
                        copy.dir.path()),
            0);
  const std::string dom = read_text_file(copy.dir.path() / "dom.html");
  EXPECT_GE(count_of(dom, "<table"), 3u + 3u);  // three summaries, three Friedman tables
  EXPECT_EQ(count_of(dom, "<img "), instances.size() * 4);
  EXPECT_NE(dom.find("<b>"), std::string::npos);
  // The function returns -1 for a file it cannot decode, so a broken screenshot fails this check
  // just as a blank one does.
  const double share = non_background_share(read_text_file(screenshot));
  EXPECT_GT(share, 0.02) << "the screenshot looks blank";
}

// Another program's fronts in `folder` of `dir`: one file per run of ta001 and ta002, three runs,
// two points each, moved by `shift` in both objectives.
void write_imported_fronts(const TemporaryDirectory& dir, const std::string& folder, int shift) {
  // With shift 0, run 1 holds the points (1305, 900) and (1451, 400), and run 2 holds (1310, 900)
  // and (1452, 400). The runs differ a little, so medians and spreads are not all alike. A
  // negative shift makes both objectives better, a large positive one moves the fronts far from
  // the others.
  for (const std::string instance : {"ta001", "ta002"}) {
    for (int r = 1; r <= 3; ++r) {
      dir.write(folder + "/" + instance + "_R" + std::to_string(r) + ".txt",
                std::to_string(1300 + shift + 5 * r) + " " + std::to_string(900 + shift) + "\n" +
                    std::to_string(1450 + shift + r) + " " + std::to_string(400 + shift) + "\n");
    }
  }
}

// The small study of the sweep with one imported configuration per label beside it, each a little
// better than the one before; returns the options that import them.
std::string import_configurations(const TemporaryDirectory& dir,
                                  const std::vector<std::string>& labels) {
  std::string options;
  for (std::size_t l = 0; l < labels.size(); ++l) {
    const std::string folder = "imported" + std::to_string(l);
    // The index is cast before it is multiplied: -3 times an unsigned value would wrap round to a
    // huge number. The shifts are 0, -3, -6 and so on.
    write_imported_fronts(dir, folder, -3 * static_cast<int>(l));
    // The double quotes keep a label with spaces, '&' or '%' in one argument; the "long" case of
    // the LaTeX test needs this.
    options += " --fronts \"" + labels[l] + "=" + folder + "\"";
  }
  return options;
}

// The report's LaTeX tables, each \input into an article by pdflatex: whatever the number of
// configurations, no line is wider than the text; tables of short names are split rather than
// scaled, and only a table whose one configuration is wider than the line is scaled down to it.
TEST(StudyReport, LatexTablesCompileIntoAnArticleWithoutOverflow) {
  const fs::path pdflatex = find_program("pdflatex");
  if (pdflatex.empty()) GTEST_SKIP() << "pdflatex is not installed";
  struct Case {
    std::string name;
    std::vector<std::string> imported;
    bool split;
    bool scaled;
  };
  // The sweep always adds two configurations, so the cases have 2, 7 and 3. The last has few
  // configurations, but one name of 70 wide letters, which no split can make fit; scaling is
  // expected there and nowhere else.
  const Case cases[] = {
      {"two", {}, false, false},
      {"seven", {"NSGA-II", "SPEA2", "MOEA/D-DE", "SMS-EMOA", "IBEA"}, true, false},
      {"long", {std::string(70, 'W') + " with_a % and & in it"}, true, true},
  };
  // The new \resizebox writes a line to the log and then calls the original, so the log tells
  // whether a table was scaled. \let has to save the original first, or the new command would call
  // itself without end.
  const std::string document =
      "\\documentclass{article}\n\\usepackage{booktabs}\n\\usepackage{graphicx}\n"
      "\\let\\unscaledresizebox\\resizebox\n"
      "\\renewcommand{\\resizebox}[3]{\\typeout{karvo table "
      "scaled}\\unscaledresizebox{#1}{#2}{#3}}\n"
      "\\begin{document}\n\\input{table_hypervolume}\n\\input{table_igd_plus}\n"
      "\\input{table_epsilon_additive}\n\\clearpage\n\\input{table_gaps}\n\\end{document}\n";
  for (const Case& c : cases) {
    const TemporaryDirectory dir;
    sweep_small_study(dir);
    const Outcome outcome =
        run_report(dir,
                   "results/small --no-plots --label F3_P20=Tchebycheff --control "
                   "Tchebycheff --out paper" +
                       import_configurations(dir, c.imported));
    ASSERT_EQ(outcome.status, 0) << c.name << ": " << outcome.err;
    dir.write("paper/paper.tex", document);
    // Run inside the output folder, where \input finds the tables and where paper.log ends up. The
    // two options stop LaTeX at the first error with a failing status instead of waiting for an
    // answer.
    EXPECT_EQ(run_program("/bin/sh",
                          {"sh", "-c",
                           pdflatex.string() +
                               " -interaction=nonstopmode -halt-on-error paper.tex > /dev/null"},
                          dir.path() / "paper"),
              0)
        << c.name;
    const std::string log = read_text_file(dir.path() / "paper/paper.log");
    // TeX logs this warning for each line that sticks out of the text width, while still exiting
    // with success, so only the log can show it.
    EXPECT_EQ(count_of(log, "Overfull \\hbox"), 0u) << c.name << "\n" << log;
    EXPECT_EQ(count_of(log, "karvo table scaled") > 0, c.scaled) << c.name;
    const std::string igd = read_text_file(dir.path() / "paper/table_igd_plus.tex");
    // A table is split into several table environments, so more than one in a file means that it
    // was split.
    EXPECT_EQ(count_of(igd, "\\begin{table}") > 1, c.split) << c.name;
    EXPECT_NE(igd.find("\\caption[IGD$^+$ per instance and configuration]"), std::string::npos);
    EXPECT_NE(read_text_file(dir.path() / "paper/table_epsilon_additive.tex")
                  .find("Median (IQR) over the runs of $I_{\\epsilon+}$ (lower is better)"),
              std::string::npos);
    const std::string gaps = read_text_file(dir.path() / "paper/table_gaps.tex");
    EXPECT_NE(gaps.find("Instance & best & LB \\% & BK \\%"), std::string::npos) << gaps;
    // No command-line text, such as the option that chose the control; Markdown's rows of
    // dashes under a table's head aside.
    for (const std::string file : {"table_hypervolume.tex", "table_gaps.tex", "tables.md"}) {
      for (const std::string& text : lines_of(read_text_file(dir.path() / "paper" / file))) {
        EXPECT_TRUE(text.starts_with("|---") || text.find("--") == std::string::npos) << text;
      }
    }
  }
}

// The configurations of the attainment pictures: all, with their best, median and worst surfaces
// up to three, their medians only beyond; or those of --attainment. A configuration whose runs all
// lie beyond the hypervolume's reference point gets a note saying so and why.
TEST(StudyReport, AttainmentPicturesDrawTheChosenConfigurationsAndZeroHypervolumeIsExplained) {
  const TemporaryDirectory dir;
  sweep_small_study(dir);
  write_imported_fronts(dir, "rival", 0);
  write_imported_fronts(dir, "far", 4000);
  struct Case {
    std::string options;
    std::vector<std::string> drawn;
    std::vector<std::string> not_drawn;
  };
  // The first case has three configurations and draws all their surfaces; the second has four and
  // draws medians only. In the third the study has the same four, but --attainment picks two, so
  // best and worst come back: the limit applies to what is drawn, not to the size of the study.
  const Case cases[] = {
      {"--fronts rival=rival", {"F1_P20 best", "F3_P20 median", "rival worst"}, {}},
      {"--fronts rival=rival --fronts far=far",
       {"F1_P20 median", "F3_P20 median", "rival median", "far median"},
       {"F1_P20 best", "rival worst"}},
      {"--fronts rival=rival --fronts far=far --attainment rival --attainment F1_P20",
       {"F1_P20 best", "rival median", "rival worst"},
       {"F3_P20 median", "far median"}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run_report(dir, "results/small --out paper " + c.options);
    ASSERT_EQ(outcome.status, 0) << c.options << ": " << outcome.err;
    const std::string script = read_text_file(dir.path() / "paper/plots_ta001.gp");
    for (const std::string& title : c.drawn) {
      EXPECT_NE(script.find("title \"" + title + "\""), std::string::npos) << c.options << title;
    }
    for (const std::string& title : c.not_drawn) {
      EXPECT_EQ(script.find("title \"" + title + "\""), std::string::npos) << c.options << title;
    }
    const std::string note =
        "ta001: every run of far gets hypervolume 0: no point of its fronts is better than the "
        "reference point (1.1, 1.1) in both normalised objectives";
    // The note depends on whether far is in the study, not on whether it is drawn, so the third
    // case still expects it. The shift of 4000 puts its points beyond 1.1 in at least one
    // normalised objective.
    const bool far = c.options.find("far=far") != std::string::npos;
    EXPECT_EQ(count_of(outcome.out, note), far ? 1u : 0u) << outcome.out;
    EXPECT_EQ(count_of(read_text_file(dir.path() / "paper/index.html"), note), far ? 1u : 0u);
  }
}

// index.html says how to read it, naming each test with its reference and which side of A12 is
// better; its captions hold no command-line text and its bounds no escaped line ends.
TEST(StudyReport, IndexPageSaysHowToReadItInItsOwnWords) {
  const FixtureCopy copy;
  ASSERT_EQ(run_report(copy.dir, copy.results.string() + " --eaf-diff F1_P100,F3_P100").status, 0);
  const std::string index = read_text_file(copy.results / "reports/index.html");
  for (const std::string part :
       {"<a href=\"#reading\">How to read this</a>", "Wilcoxon rank-sum test",
        "(Wilcoxon 1945; Mann and Whitney 1947)", "Holm's step-down procedure (Holm 1979)",
        "(Vargha and Delaney 2000)", "below 0.5 for IGD<sup>+</sup>",
        "Friedman's test (Friedman 1937)",
        "the comparison with a control of Dem&scaron;ar (2006, section 3.2.2)", "<th>favours</th>",
        "Holm-adjusted (Dem&scaron;ar's comparison with a control)",
        "<pre>Normalisation per instance: (value - ideal) / (nadir - ideal) of the reference "
        "set; hypervolume reference point (1.1, 1.1) in normalised units.\ninstance"}) {
    EXPECT_NE(index.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(index.find("\\x0a"), std::string::npos);
  // The tags are searched with their opening "<", so "<caption>" does not match inside
  // "<figcaption>". Each caption is cut at its closing tag, which keeps "--" elsewhere in the
  // page, such as in comments or styles, out of the check.
  for (const std::string tag : {"caption>", "figcaption>"}) {
    for (std::size_t at = index.find("<" + tag); at != std::string::npos;
         at = index.find("<" + tag, at + 1)) {
      const std::string caption = index.substr(at, index.find("</" + tag, at) - at);
      EXPECT_EQ(caption.find("--"), std::string::npos) << caption;
    }
  }
}

// The front explorer in Chromium: hovering over a point of the reference set shows it as such;
// clicking a point of a run (found where the page draws it) shows its values, its run and file,
// and its schedule as a Gantt chart whose makespan and tardiness are those of the schedules file.
TEST(StudyReport, FrontExplorerShowsTheScheduleOfAClickedPointInChromium) {
  const fs::path chromium = find_program("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  const TemporaryDirectory dir;
  sweep_small_study(dir);
  write_imported_fronts(dir, "rival", 0);
  // Made with --no-plots, since the explorer is drawn by the page itself and needs no picture
  // files.
  ASSERT_EQ(run_report(dir, "results/small --fronts rival=rival --no-plots --out paper").status, 0);
  // The page as it is, with a script that hovers and clicks as a person would, where the points
  // are drawn, and the other sections out of the way of the screenshot.
  const std::string actions = R"(<style>body > :not(#explorer-ta001){display:none}</style>
<script>
window.addEventListener("load", () => {
  const section = document.getElementById("explorer-ta001");
  const centre = (node) => {
    const box = node.getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  };
  const act = (kind, node) => {
    const [x, y] = centre(node);
    document.elementFromPoint(x, y).dispatchEvent(
      new MouseEvent(kind, { bubbles: true, clientX: x, clientY: y }));
  };
  act("mouseover", section.querySelector(".point.reference"));
  document.body.dataset.hovered = section.querySelector(".explorer-values").textContent;
  const point = Array.from(section.querySelectorAll("circle.point"))
    .find((circle) => document.elementFromPoint(...centre(circle)) === circle);
  act("click", point);
});
</script>
</body>)";
  std::string page = read_text_file(dir.path() / "paper/index.html");
  // Replaces the last "</body>", 7 characters long, with the added style and script, which end in
  // a "</body>" of their own. The result goes to a file of its own, so index.html stays as it was
  // written for the check at the end.
  page.replace(page.rfind("</body>"), 7, actions);
  dir.write("paper/clicked.html", page);
  const std::string browser = headless_chromium(chromium, dir);
  const std::string url = "file://" + (dir.path() / "paper/clicked.html").string();
  const fs::path screenshot = dir.path() / "explorer.png";
  // The added script runs anew in each of the two browser runs, so the screenshot shows the
  // clicked point as well as the text does.
  ASSERT_EQ(run_program("/bin/sh",
                        {"sh", "-c",
                         browser + " --dump-dom " + url + " > dom.html 2> /dev/null && " + browser +
                             " --screenshot=" + screenshot.string() + " --window-size=1000,1100 " +
                             url + " > /dev/null 2>&1"},
                        dir.path()),
            0);
  const std::string dom = read_text_file(dir.path() / "dom.html");
  // The click that follows replaces the text shown on hovering, so the script saves that text in
  // an attribute of the body first, and the dumped page still holds it.
  EXPECT_NE(dom.find("data-hovered=\"makespan "), std::string::npos);
  EXPECT_NE(dom.find("(a point of the reference set)\""), std::string::npos);
  // "<configuration>, replication <r>: <front file>, point <k>"
  const std::string run_start = "<p class=\"explorer-run\">";
  const std::size_t run_at = dom.find(run_start);
  ASSERT_NE(run_at, std::string::npos) << dom;
  const std::string run =
      dom.substr(run_at + run_start.size(), dom.find("</p>", run_at) - run_at - run_start.size());
  const std::size_t file_at = run.find(": results/small/ta001_");
  const std::size_t point_at = run.find(".dat, point ");
  ASSERT_TRUE(file_at != std::string::npos && point_at != std::string::npos) << run;
  const std::string stem = run.substr(file_at + 2, point_at - file_at - 2);
  const std::size_t line = std::stoul(run.substr(point_at + 12));
  EXPECT_EQ(run.rfind(stem.find("_F1_") != std::string::npos ? "F1_P20, replication "
                                                             : "F3_P20, replication ",
                      0),
            0u)
      << run;
  // The point's line of the run's schedules file: makespan, tardiness, the jobs.
  const std::vector<std::string> schedules =
      lines_of(read_text_file(dir.path() / (stem + ".schedules")));
  ASSERT_LE(line, schedules.size());
  // Points are counted from 1 and the vector from 0. The values are kept as text and not turned
  // into numbers, so the page has to show them exactly as the file writes them, with the jobs in
  // the same order.
  std::istringstream fields(schedules[line - 1]);
  std::string makespan, tardiness, job, sequence;
  fields >> makespan >> tardiness;
  while (fields >> job) sequence += (sequence.empty() ? "" : " ") + job;
  EXPECT_NE(dom.find("<p class=\"explorer-values\">makespan " + makespan + ", maximum tardiness " +
                     tardiness + "</p>"),
            std::string::npos);
  EXPECT_NE(dom.find("Schedule (" + stem + ".schedules, line " + std::to_string(line) +
                     "): makespan " + makespan + ", maximum tardiness " + tardiness),
            std::string::npos);
  EXPECT_NE(dom.find("Sequence: " + sequence + "</p>"), std::string::npos);
  EXPECT_EQ(count_of(dom, "class=\"operation\""), 20u * 5u);  // ta001: 20 jobs, 5 machines
  EXPECT_GT(non_background_share(read_text_file(screenshot)), 0.05) << "the explorer looks blank";
  // Nothing outside the page: no script, style or picture it loads.
  const std::string index = read_text_file(dir.path() / "paper/index.html");
  // The page has to work as a single file beside its pictures, without a network. The original
  // index.html is searched here, not the copy with the added script.
  for (const std::string outside : {"<script src", "<link", "src=\"http", "href=\"http", "url(",
                                    "@import", "fetch(", "XMLHttpRequest"}) {
    EXPECT_EQ(index.find(outside), std::string::npos) << outside;
  }
}

}  // namespace
}  // namespace karvo

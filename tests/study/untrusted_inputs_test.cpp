// karvo_report on what a hostile or careless colleague may hand over: received results folders
// whose rows, names and files it checks before it believes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
       "line 2: '../ta021_F1_P100_R1.dat' is not a value of column 'front_file' (names of 1 to 64 "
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
// reference front; the very data of ta001, exported to a file, keep ta001's.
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
                "instance ta120; its published bounds, best-known value and reference front are "
                "left out"});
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

}  // namespace
}  // namespace karvo

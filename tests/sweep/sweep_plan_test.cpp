/*
 * Loads plans written as TOML text and checks the resulting SweepPlan or the exact problem lines.
 * Text goes through parse_plan and load_sweep_plan, which report into one PlanProblems, so syntax
 * errors and errors of meaning are seen the same way. Later tests turn a loaded plan into its
 * recorded text and load that again, to show that it is stable and that checksums catch data
 * changed in between. Plans name their files relative to the working directory, so tests that need
 * files hold a ScratchDirectory while they load.
 */
#include "sweep/sweep_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plan/recorded_plan.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

// The smallest plan that loads without a problem. Tests append it after the text they are about,
// so that line numbers in the expected problems count from that text's first line.
constexpr const char* one_instance = "[[instance]]\ntaillard = \"ta001\"\n";

// Replaces the contents of `problems` instead of adding to them, so a test can pass the same
// vector to several calls and see the last call's problems alone.
SweepPlan plan_of(const std::string& text, std::vector<std::string>& problems) {
  PlanProblems found("plan.toml");
  SweepPlan plan = load_sweep_plan(parse_plan(text, found), found);
  problems = found.lines();
  return plan;
}

// For plans expected to fail, where the SweepPlan itself is of no interest.
std::vector<std::string> problems_of(const std::string& text) {
  std::vector<std::string> problems;
  plan_of(text, problems);
  return problems;
}

TEST(SweepPlan, DefaultsFillEveryKeyLeftOut) {
  std::vector<std::string> problems;
  const SweepPlan plan = plan_of(one_instance, problems);
  // The message after << is evaluated on failure alone, so front() is not called on an empty
  // vector.
  ASSERT_TRUE(problems.empty()) << problems.front();
  const ExperimentPreset& a = plan.algorithm();
  EXPECT_EQ(plan.results(), "karvo_results");
  EXPECT_EQ(plan.stated.seeding, Seeding::independent);
  EXPECT_EQ(plan.stated.fronts, FrontNaming::by_run);
  EXPECT_EQ(a.fun_types, std::vector<ScalarizingType>{ScalarizingType::weighted_tchebycheff});
  EXPECT_EQ(a.population_sizes, std::vector<int>{150});
  EXPECT_EQ(a.crossover_probability, 0.8);
  // This and the machine count below follow from the instance: ta001 has 20 jobs and 5 machines.
  EXPECT_EQ(a.job_counts, std::vector<int>{20});
  ASSERT_EQ(plan.instances.size(), 1u);
  EXPECT_EQ(plan.instances[0].data.machine_count, 5);
  // One population size needs one set of weight vectors, with as many vectors as the population
  // has members.
  ASSERT_EQ(plan.weights.size(), 1u);
  EXPECT_EQ(plan.weights[0].vector_count, 150);
}

TEST(SweepPlan, RangesOfBuiltInInstancesKeepTheirOrder) {
  std::vector<std::string> problems;
  // The first range crosses from the 20-job instances to the 50-job ones, as ta031 is the first of
  // 50 jobs. ta011 is stated last and must stay last, although its number is the lowest.
  const SweepPlan plan = plan_of(
      "[[instance]]\ntaillard = \"ta029-ta031\"\n[[instance]]\ntaillard = \"ta011\"\n", problems);
  ASSERT_TRUE(problems.empty());
  std::vector<std::string> names;
  for (const PlanInstance& instance : plan.instances) names.push_back(instance.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ta029", "ta030", "ta031", "ta011"}));
  EXPECT_EQ(plan.instances[2].data.job_count, 50);
  EXPECT_EQ(plan.instances[3].data.machine_count, 10);
}

// "[a, a + 1, ..., b]"
std::string integers(int a, int b) {
  // Needs a <= b, because the closing bracket is written with the last value: integers(2, 4) gives
  // "[2, 3, 4]", while an empty range would leave the list open.
  std::string list = "[";
  for (int v = a; v <= b; ++v) list += std::to_string(v) + (v < b ? ", " : "]");
  return list;
}

// A plan of 1000 instances whose run count, multiplied in 64 bits, wraps round to a negative
// number: the bound must see it, whatever the order of its factors.
std::string plan_of_too_many_runs() {
  // The factors are 3 types, 999 population sizes, 100000 replications, 200 budgets, 1000
  // destructions, 154 first generations and 1000 instances. Their product is 9230760000000000000,
  // just above the largest signed 64-bit number, 9223372036854775807. With 153 first generations
  // it would still fit.
  std::string plan =
      "[experiment]\nfun_types = [1, 2, 3]\npopulation_sizes = " + integers(2, 1000) +
      "\nreplications = 100000\n[algorithm]\n" + "evaluation_budget = " + integers(1, 200) +
      "\ndestruction = " + integers(0, 999) + "\nfirst_generation = " + integers(0, 153) + "\n";
  // The names differ so that no duplicate is reported, and the files are not created: the expected
  // result is the bound on the runs alone, without a line for a file that cannot be opened.
  for (int i = 1; i <= 1000; ++i) {
    plan += "[[instance]]\nfile = \"i" + std::to_string(i) + ".dat\"\njobs = 2\nmachines = 1\n";
  }
  return plan;
}

// Every problem of a plan is one line "<plan>:<line>:<column>: <what>", and all are listed.
TEST(SweepPlan, EachProblemIsOneLineAtItsPlace) {
  struct Case {
    std::string plan;
    // The full list in order, compared as a whole, so an extra line, a missing one or another
    // order fails the case.
    std::vector<std::string> problems;
  };
  // A std::string, not the pointer itself, so that + can join it to a literal or to itself.
  const std::string i = one_instance;
  // An unknown key is placed at the key and a bad value at the value, inside a list at the
  // element: the 4 of "fun_types = [4]" is at column 14. A problem of the plan as a whole is
  // placed at 1:1, and one found in a data file begins with that file's path. Some numbers are
  // derived: 2 jobs on 2 machines need 4 times and 2 due dates, so 6 integers; 209 evaluations are
  // 2 + 3 + ... + 20; 100000 replications of 3 types on 120 instances make 36000000 runs.
  const Case cases[] = {
      {"x = \n", {"plan.toml:1:5: Error while parsing key-value pair: expected value, saw '\\n'"}},
      {"[experiment]\nfun_type = [3]\n" + i,
       {"plan.toml:2:1: unknown key 'experiment.fun_type'; did you mean 'experiment.fun_types'?"}},
      {"[algorithm]\nreplications = 3\n" + i,
       {"plan.toml:2:1: unknown key 'algorithm.replications'; did you mean "
        "'experiment.replications'?"}},
      {"colour = 1\n" + i, {"plan.toml:1:1: unknown key 'colour'"}},
      {"[algoritm]\n" + i, {"plan.toml:1:2: unknown key 'algoritm'; did you mean 'algorithm'?"}},
      {"[algorithm]\nkind = \"iterated_greedy\"\n" + i,
       {"plan.toml:2:8: 'algorithm.kind' must be one of 'decomposition', 'iterated-greedy', "
        "'epsilon-greedy', 'pareto-local-search', 'restarted-pareto-greedy', "
        "'two-phase-pareto-search'; did you mean 'iterated-greedy'?"}},
      {"[[configuration]]\nname = \"IG\"\nkind = \"iterated-greedy\"\ninitialization = \"neh\"\n" +
           i,
       {"plan.toml:4:18: 'algorithm.initialization' is read only with algorithm.kind = "
        "\"decomposition\", which configuration 'IG' does not have"}},
      {"[[configuration]]\nname = \"a\"\n[[configuration]]\nname = \"a\"\n" + i,
       {"plan.toml:3:1: configuration name 'a' is used twice: its runs would write the files of "
        "the same names"}},
      {"[[configuration]]\nlocal_search = \"insertion\"\n" + i,
       {"plan.toml:1:1: 'configuration.name' must name the configuration"}},
      {"[[configuration]]\nname = \"MOEA/D\"\n" + i,
       {"plan.toml:2:8: 'configuration.name' must be 1 to 64 letters, digits, '_', '-' or '.'"}},
      {"[[configuration]]\nname = \"a\"\nreplications = 3\ncrosover = 1\n" + i,
       {"plan.toml:3:1: unknown key 'configuration.replications': a [[configuration]] holds its "
        "name and keys of [algorithm]; did you mean 'experiment.replications'?",
        "plan.toml:4:1: unknown key 'configuration.crosover': a [[configuration]] holds its name "
        "and keys of [algorithm]; did you mean 'algorithm.crossover'?"}},
      {"[[configuration]]\nname = \"a\"\ncrossover = 2\n" + i,
       {"plan.toml:3:13: 'algorithm.crossover' must be a probability 0 to 1, or \"every\""}},
      {"[algorithm]\ncrossover = [0.5, 0.8]\n[[configuration]]\nname = \"IG\"\n"
       "kind = \"iterated-greedy\"\n[[configuration]]\nname = \"d\"\n" +
           i,
       {"plan.toml:2:13: 'algorithm.crossover' is swept, but it is read only with "
        "algorithm.kind = \"decomposition\", which configuration 'IG' does not have: its 2 "
        "values would make the same runs under as many names; sweep it in a [[configuration]] "
        "that reads it"}},
      {"[algorithm]\nkind = \"iterated-greedy\"\ntemperature = [1e20, 0.5]\n" + i,
       {"plan.toml:1:1: the runs of IG-makespan temperature=1e+20 would write "
        "ta001_IG-makespan_temperature-1e+20_R1.dat, a name their records cannot hold (names of 1 "
        "to 255 letters, digits, '_', '-' or '.', separated by '/'); a shorter name, or other "
        "values of its swept keys, would do"}},
      {"configuration = 1\n" + i,
       {"plan.toml:1:17: 'configuration' must be an array of tables ([[configuration]])"}},
      {"[experiment]\nfun_types = [4]\n" + i,
       {"plan.toml:2:14: 'experiment.fun_types' values must be integers 1 to 3"}},
      {"[experiment]\nreplications = \"3\"\n" + i,
       {"plan.toml:2:16: 'experiment.replications' must be an integer"}},
      {"[experiment]\nreplications = 0\npopulation_sizes = []\n" + i,
       {"plan.toml:2:16: 'experiment.replications' must be 1 to 100000, found 0",
        "plan.toml:3:20: 'experiment.population_sizes' must list at least one value"}},
      {"[experiment]\nseeding = \"random\"\n" + i,
       {"plan.toml:2:11: 'experiment.seeding' must be one of 'independent', 'sweep'"}},
      {"[experiment]\nsnapshots = [10, 5]\n" + i,
       {"plan.toml:2:13: 'experiment.snapshots' must be increasing"}},
      {"[algorithm]\ncrossover = 1.5\n" + i,
       {"plan.toml:2:13: 'algorithm.crossover' must be a probability 0 to 1, or \"every\""}},
      {"[algorithm]\nneighbourhood_size = 100\n" + i,
       {"plan.toml:2:22: 'algorithm.neighbourhood_size' must be 0 to 99, found 100"}},
      {"[cluster]\ntime = \"1:00\\n#SBATCH --x\"\n" + i,
       {"plan.toml:2:8: 'cluster.time' must be a Slurm time such as \"01:30:00\" or "
        "\"2-00:00:00\""}},
      {"[experiment]\nresults = \"r\"\n",
       {"plan.toml:1:1: the plan names no instance ([[instance]])"}},
      {"[[instance]]\ntaillard = \"ta121\"\n",
       {"plan.toml:2:12: 'instance.taillard' must be a built-in instance ta001 to ta120, or a "
        "range such as \"ta021-ta030\""}},
      {"[[instance]]\ntaillard = \"ta001\"\njobs = 20\n",
       {"plan.toml:3:1: 'instance.jobs' does not go with 'taillard'"}},
      {"[[instance]]\nfile = \"instance.dat\"\n",
       {"plan.toml:1:1: 'instance.jobs' is needed for the karvo format",
        "plan.toml:1:1: 'instance.machines' is needed for the karvo format"}},
      {"[[instance]]\nfile = \"instance.dat\"\nname = \"../x\"\nformat = \"taillard\"\n",
       {"plan.toml:3:8: 'instance.name' must be 1 to 64 letters, digits, '_', '-' or '.'"}},
      {"[[instance]]\nfile = \"missing.dat\"\njobs = 20\nmachines = 20\n",
       {"missing.dat: cannot open: No such file or directory"}},
      {"[[instance]]\nfile = \"short.dat\"\njobs = 2\nmachines = 2\n",
       {"short.dat: expected 6 integers, read 3 (end of file)"}},
      {"[weights]\nsource = \"files\"\n" + i,
       {"weights/2d150.dat: cannot open: No such file or directory"}},
      {"[experiment]\nfronts = \"legacy\"\n[[instance]]\ntaillard = \"ta001-ta002\"\n",
       {"plan.toml:1:1: fronts = \"legacy\" names fronts by job count, and instances 'ta001' and "
        "'ta002' both have 20 jobs"}},
      {i + i,
       {"plan.toml:1:1: instance name 'ta001' is used twice; give one of them another "
        "'name'"}},
      {"[experiment]\nfun_types = [3, 1, 3]\n" + i,
       {"plan.toml:2:20: 'experiment.fun_types' must not list 3 twice: the runs of each value "
        "write files of the same names"}},
      {"[experiment]\nfronts = \"legacy\"\npopulation_sizes = [100, 150]\n" + i,
       {"plan.toml:2:10: runs 1 and 2 would both write ParetoFront/flowshop_KARVO_F3_20_1.dat: "
        "the legacy names carry only the type, job count and replication"}},
      {"[algorithm]\nobjective_count = 3\n" + i,
       {"plan.toml:2:19: 'algorithm.objective_count' must be 2, found 3"}},
      {"[algorithm]\ncrossover = [0.8, 0.8]\n" + i,
       {"plan.toml:2:19: 'algorithm.crossover' must not list 0.8 twice: the runs of each value "
        "write files of the same names"}},
      {"[experiment]\npopulation_sizes = [5]\n" + i,
       {"generated 2d5: a neighbourhood of 10 others needs 11 weight vectors, it holds 5 "
        "(algorithm.neighbourhood_size)"}},
      // Every value of a swept key is checked, the first or not.
      {"[experiment]\npopulation_sizes = [20]\n[algorithm]\nneighbourhood_size = [5, 20]\n" + i,
       {"generated 2d20: a neighbourhood of 20 others needs 21 weight vectors, it holds 20 "
        "(algorithm.neighbourhood_size)"}},
      {"[experiment]\npopulation_sizes = [20]\n[algorithm]\nneighbourhood_size = [20, 5]\n" + i,
       {"generated 2d20: a neighbourhood of 20 others needs 21 weight vectors, it holds 20 "
        "(algorithm.neighbourhood_size)"}},
      {"[experiment]\npopulation_sizes = [3]\n[weights]\nsource = \"files\"\ndir = \".\"\n" + i,
       {"./2d3.dat: line 2: weight 'half' is not a number",
        "./2d3.dat: a neighbourhood of 10 others needs 11 weight vectors, it holds 2 "
        "(algorithm.neighbourhood_size)"}},
      {"[algorithm]\nevaluation_budget = 200\ninitialization = [\"random\", \"neh\"]\n" + i,
       {"plan.toml:2:21: a budget of 200 evaluations ends before the first schedule of a "
        "construction on ta001, which takes 209 for its 20 jobs (a kind that starts from "
        "constructions, or initialization = \"neh\"): its runs would end without a front"}},
      // A budget out of range is refused once, not judged again at its default.
      {"[algorithm]\nevaluation_budget = 3000000000\ninitialization = \"neh\"\n"
       "[[instance]]\ntaillard = \"ta111\"\n",
       {"plan.toml:2:21: 'algorithm.evaluation_budget' must be 0 to 2147483647, found "
        "3000000000"}},
      {"[experiment]\nreplications = 100000\nfun_types = [1, 2, 3]\n[[instance]]\n"
       "taillard = \"ta001-ta120\"\n",
       {"plan.toml:1:1: the plan has 36000000 runs; a plan may have at most 200000"}},
      {plan_of_too_many_runs(),
       {"plan.toml:1:1: the plan has at least 9223372036854775807 runs; a plan may have at most "
        "200000"}},
  };
  // Has to outlive the loop, since the plans' relative paths are looked up here. missing.dat and
  // the weights folder are left out on purpose, for the cases that expect them not to open.
  const ScratchDirectory scratch;
  // Three integers where the plan's sizes call for six.
  scratch.write("short.dat", "1 2 3\n");
  // The second vector cannot be read, which leaves 2 of the 3. The case that uses this file
  // therefore expects two problems: the bad line, and too few vectors for the neighbourhood.
  scratch.write("2d3.dat", "0 1\nhalf 1\n1 0\n");
  // The plan's text is printed on failure, as the cases have no label of their own.
  for (const Case& c : cases) EXPECT_EQ(problems_of(c.plan), c.problems) << c.plan;
}

// The recorded plan is a plan: read again, it gives the same recorded plan, every number written
// shortest, every instance by name with its data's checksum.
TEST(SweepPlan, TheRecordedPlanIsAPlanTheSweepReadsAgain) {
  const ScratchDirectory scratch;
  // Two jobs on four machines, a line of times for each job, then the two due dates.
  scratch.write("a.dat", "1 2 3 4\n5 6 7 8\n20 30\n");
  std::vector<std::string> problems;
  const SweepPlan plan = plan_of(
      "[algorithm]\ncrossover = 0.8\n[[instance]]\ntaillard = \"ta001-ta002\"\n[[instance]]\n"
      "file = \"a.dat\"\njobs = 2\nmachines = 4\n",
      problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  // The recorded form states what the plan left to defaults and splits the range into single
  // instances. The loop below therefore finds lines that the text above does not contain, such as
  // the seeding, ta002 by itself and the name "a" taken from a.dat.
  const std::string text = recorded_plan_text(recorded_form(plan));
  for (const char* line : {"seeding = \"independent\"\n", "fun_types = [3]\n", "crossover = 0.8\n",
                           "evaluation_budget = 100000\n", "taillard = \"ta002\"\n",
                           "name = \"a\"\n", "jobs = 2\n", "checksum = \""}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  // The record holds the checksum of a.dat, and the file is unchanged, so this reading must pass.
  // Comparing the text recorded from it with the first one shows that recording loses nothing and
  // adds nothing on a second round.
  const SweepPlan again = plan_of(text, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(recorded_plan_text(recorded_form(again)), text);
  EXPECT_EQ(again.instances.size(), 3u);
  // An instance whose data is no longer that of the recorded checksum is refused.
  scratch.write("a.dat", "1 2 3 4\n5 6 7 8\n20 31\n");
  // The same recorded text as before, with one due date in the file now 31 instead of 30: the
  // checksum covers the due dates as well as the times.
  plan_of(text, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("it is not the instance the plan was recorded with"),
            std::string::npos)
      << problems[0];
}

// The start schedules a Pareto local search reads are recorded by their files' checksum, as an
// instance's data are: the recorded plan read again refuses files changed since, and the stated
// plan read again is another plan.
TEST(SweepPlan, StartSchedulesChangedSinceTheRecordAreRefused) {
  // The folder is created up front because the plan's start_fronts names it relative to the
  // working directory.
  const ScratchDirectory scratch({"fronts"});
  // Two objectives, then the 20 jobs of ta001, each once and numbered from 1; a line of another
  // length or with a repeated job would be a problem of its own.
  scratch.write("fronts/ta001.schedules",
                "1278\t0\t8 12 3 1 14 19 15 11 10 9 4 16 20 2 17 18 13 "
                "5 6 7\n");
  const std::string stated =
      "[algorithm]\nkind = \"pareto-local-search\"\nstart_fronts = \"fronts\"\n" +
      std::string(one_instance);
  std::vector<std::string> problems;
  const SweepPlan plan = plan_of(stated, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  const std::string text = recorded_plan_text(recorded_form(plan));
  // The stated plan gives no start_checksum; loading computed it from the files, and the record
  // must carry that same value.
  EXPECT_NE(text.find("start_checksum = \"" + plan.instances[0].start_checksum + "\"\n"),
            std::string::npos)
      << text;
  // The record is accepted while the files are as they were, so the refusal further down can come
  // from the added file alone.
  plan_of(text, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();

  // The first file is left as it is. Another file for ta001 is enough to change the start, because
  // the schedules of all its files are read together.
  scratch.write("fronts/ta001_EIG_R1.schedules",
                "1300\t0\t1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n");
  std::vector<std::string> none;
  // The stated plan has no checksum to hold the files to, so it loads without a problem and takes
  // the new one. It is kept for the expected message and for the comparison at the end.
  const SweepPlan changed = plan_of(stated, none);
  ASSERT_TRUE(none.empty()) << none.front();
  // The record still carries the old checksum and has to be refused.
  plan_of(text, problems);
  ASSERT_EQ(problems.size(), 1u);
  // At the recorded plan's start_fronts.
  const std::string before = text.substr(0, text.find("start_fronts = "));
  const std::string place =
      "plan.toml:" + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) + ":";
  EXPECT_TRUE(problems[0].starts_with(place)) << problems[0];
  // The colons within "plan.toml:line:column" have no space after them, so the first ": " ends the
  // place, and skipping its 2 characters leaves the message.
  EXPECT_EQ(problems[0].substr(problems[0].find(": ") + 2),
            "the schedules of ta001 in fronts have the checksum " +
                changed.instances[0].start_checksum + ", the plan records " +
                plan.instances[0].start_checksum +
                ": they are not the start the plan was recorded with");
  // Both plans state the same keys, so the checksum is the one difference. It must be reported as
  // a change, not as growth: runs already made began from other schedules, even though a file was
  // merely added.
  const PlanChange change = compare_plans(recorded_form(plan), recorded_form(changed));
  EXPECT_EQ(change.changes, "instance 'ta001': start schedules " +
                                plan.instances[0].start_checksum + " -> " +
                                changed.instances[0].start_checksum);
  EXPECT_EQ(change.growth, "");
}

}  // namespace

}  // namespace karvo

// Runs the real karvo_sweep and karvo_report on the other pairs of objectives, the due-date
// layout of the DD_Ta files and time limits: a timed study carried out again by its recorded
// counts gives its bytes, a study of the makespan and the total flowtime is reported as one of
// the default pair is, merged into reference fronts of its pair and measured against the shipped
// ones of its pair, and every plan these make possible to get wrong is refused in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "problem/instance_formats.hpp"
#include "problem/instance_loading.hpp"
#include "problem/sequence_schedule.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "results/front_file.hpp"
#include "results/schedule_file.hpp"
#include "tests/e2e/program_runner.hpp"
#include "tests/e2e/results_contents.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;

namespace {

const fs::path sweep_program = KARVO_SWEEP_PROGRAM;
const fs::path report_program = KARVO_REPORT_PROGRAM;
const fs::path merge_fronts_program = KARVO_MERGE_FRONTS_PROGRAM;

using e2e::count_of;

class ObjectivePairs : public ::testing::Test {
 protected:
  e2e::ProgramResult sweep(const std::vector<std::string>& arguments) {
    return e2e::run_program(sweep_program, scratch.path(), arguments);
  }
  e2e::ProgramResult report(const std::vector<std::string>& arguments) {
    return e2e::run_program(report_program, scratch.path(), arguments);
  }

  TemporaryDirectory scratch;
};

// A timed study of every kind, and of the decomposition with each way it reads its budget ahead
// of time (the generation limit, with a first generation that makes it bind; the constructions
// of initialization = "neh"; the destruction move; the local search at a probability and at the
// adaptive effort, whose cap reads an estimate of the budget), of the default pair and of
// another, carried out again by its counts into another folder: every front, schedule, snapshot
// and record (but its seconds) is the same, byte for byte. The kinds that divide their budget
// into phases divide the CPU time, and their records keep the count at which each phase ended.
TEST_F(ObjectivePairs, ATimedStudyCarriedOutAgainByItsCountsGivesTheSameBytes) {
  struct Kind {
    std::string name;
    std::string keys;   // of its [[configuration]]
    bool keeps_counts;  // whether its records keep the counts of its phases or estimates
  };
  const std::string references = fs::path(KARVO_EXPERIMENT_DIRECTORY) / "reference-fronts";
  const Kind kinds[] = {
      {"MOEAD", "first_generation = 2\n", false},
      {"MOEAD-LS",
       "initialization = \"neh\"\nlocal_search = \"insertion\"\n"
       "local_search_probability = 0.02\ndestruction = 2\n",
       false},
      {"MOEAD-ADAPTIVE", "local_search = \"insertion\"\n", true},
      {"IG", "kind = \"iterated-greedy\"\n", false},
      {"EIG", "kind = \"epsilon-greedy\"\n", true},
      {"TPLS", "kind = \"two-phase-pareto-search\"\n", true},
      {"RIPG", "kind = \"restarted-pareto-greedy\"\n", false},
      {"PLS", "kind = \"pareto-local-search\"\n", false},
  };
  std::string configurations;
  for (const Kind& kind : kinds) {
    configurations += "[[configuration]]\nname = \"" + kind.name + "\"\n" + kind.keys;
  }
  for (const std::string objectives :
       {"[\"makespan\", \"maximum_tardiness\"]", "[\"makespan\", \"total_flowtime\"]"}) {
    SCOPED_TRACE(objectives);
    fs::remove_all(scratch.path() / "timed");
    fs::remove_all(scratch.path() / "again");
    scratch.write("timed.toml",
                  "[experiment]\nresults = \"timed\"\npopulation_sizes = [30]\nreplications = "
                  "2\nsnapshots = [100, 1000, 10000]\nobjectives = " +
                      objectives +
                      "\n[algorithm]\nevaluation_budget = 2147483647\ntime_limit_seconds = "
                      "0.03\nstart_fronts = \"" +
                      references + "\"\n" + configurations +
                      "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\ntaillard = \"ta031\"\n");
    const e2e::ProgramResult timed = sweep({"timed.toml", "-j", "4"});
    ASSERT_EQ(timed.exit_status, 0) << timed.standard_error;
    const e2e::ProgramResult again = sweep({"timed/plan.toml", "--recount", "again", "-j", "3"});
    ASSERT_EQ(again.exit_status, 0) << again.standard_error;
    const auto expected = e2e::results_of(scratch.path() / "timed");
    const auto found = e2e::results_of(scratch.path() / "again");
    std::map<std::string, int> fronts;
    for (const auto& [file, bytes] : expected) {
      if (file == "plan.toml" || file == "plan.hash") continue;
      const auto same = found.find(file);
      ASSERT_NE(same, found.end()) << file;
      EXPECT_EQ(same->second, bytes) << file;
      for (const Kind& kind : kinds) {
        if (!file.ends_with(".schedules") || file.find("_" + kind.name + "_R") == std::string::npos)
          continue;
        ++fronts[kind.name];
        // The record beside it keeps the counts of the decisions its kind takes ahead of time.
        const std::string record = "records/" + file.substr(0, file.size() - 10) + ".csv";
        EXPECT_EQ(expected.at(record).find("\ntimed_counts,") != std::string::npos,
                  kind.keeps_counts)
            << record;
      }
    }
    // 2 instances x 2 replications of each.
    for (const Kind& kind : kinds) EXPECT_EQ(fronts[kind.name], 4) << kind.name;
    // The recount's plan names the folder its counts come from; the timed plan says it is
    // timed.
    EXPECT_NE(found.at("plan.toml").find("budgets_from = \"timed\""), std::string::npos);
    EXPECT_NE(expected.at("plan.toml").find("time_limit_seconds = 0.03"), std::string::npos);
    // The runs were ended by their time, each at its own count.
    const std::string runs = expected.at("runs.csv");
    EXPECT_EQ(count_of(runs, ",2147483647,"), 0u) << runs;
  }
  // A record whose counts cannot be read gives no run: that one is named in one line, the
  // others are carried out.
  const std::string record = "timed/records/ta001_EIG_R1.csv";
  std::string text = e2e::results_of(scratch.path() / "timed").at("records/ta001_EIG_R1.csv");
  const std::size_t counts = text.find("\ntimed_counts,");
  ASSERT_NE(counts, std::string::npos) << text;
  text.insert(counts + 14, 1, 'x');
  scratch.write(record, text);
  fs::remove_all(scratch.path() / "again");
  const e2e::ProgramResult damaged = sweep({"timed/plan.toml", "--recount", "again", "-j", "3"});
  EXPECT_EQ(damaged.exit_status, 1);
  EXPECT_EQ(damaged.standard_error, record +
                                        ": not a whole run record of ta001_EIG_R1.dat; the "
                                        "run counts as missing\n");
}

TEST_F(ObjectivePairs, TheReportComparesTimedAndCountedStudiesAndSaysWhichIsWhich) {
  const auto plan = [](const std::string& results, const std::string& budget) {
    return "[experiment]\nresults = \"" + results +
           "\"\npopulation_sizes = [20]\nreplications = 3\n[algorithm]\n" + budget +
           "[[instance]]\ntaillard = \"ta001\"\n";
  };
  scratch.write("timed.toml", plan("timed", "evaluation_budget = 2147483647\ntime_limit = 0.5\n"));
  scratch.write("counted.toml", plan("counted", "evaluation_budget = 5000\n"));
  ASSERT_EQ(sweep({"timed.toml"}).exit_status, 0);
  ASSERT_EQ(sweep({"counted.toml"}).exit_status, 0);
  const e2e::ProgramResult result = report({"timed", "counted", "--no-plots", "--out", "both"});
  ASSERT_EQ(result.exit_status, 0) << result.standard_error;
  EXPECT_NE(result.standard_output.find("timed: timed: n*m/2*t ms of CPU time per run, t = 0.5"),
            std::string::npos)
      << result.standard_output;
  EXPECT_NE(result.standard_output.find("counted: counted: 5000 evaluations per run"),
            std::string::npos)
      << result.standard_output;
  // The two are two configurations, named by what differs.
  EXPECT_NE(result.standard_output.find("time_limit=0.5"), std::string::npos);
}

// A study of the makespan and the total flowtime on Taillard's instances: every run offers
// schedules of the pair, the report names the objectives in its tables, pictures and bounds,
// checks every schedule's objectives against the instance, and gives the makespan its gaps.
TEST_F(ObjectivePairs, AMakespanAndFlowtimeStudyRunsReportsAndCompares) {
  scratch.write("flowtime.toml",
                "[experiment]\nresults = \"flowtime\"\nfun_types = [2, 3]\npopulation_sizes = "
                "[12]\nobjectives = [\"makespan\", \"total_flowtime\"]\n[algorithm]\n"
                "evaluation_budget = 300\n[[instance]]\ntaillard = \"ta001-ta110\"\n");
  const e2e::ProgramResult swept = sweep({"flowtime.toml"});
  ASSERT_EQ(swept.exit_status, 0) << swept.standard_error;
  const std::string records = read_text_file(scratch.path() / "flowtime/runs.csv");
  EXPECT_NE(records.find(",best_makespan,best_total_flowtime,"), std::string::npos);
  EXPECT_EQ(count_of(records, "\n"), 1u + 220u);
  const e2e::ProgramResult reported = report({"flowtime", "--no-plots"});
  ASSERT_EQ(reported.exit_status, 0) << reported.standard_error;
  EXPECT_EQ(reported.standard_error, "");
  EXPECT_NE(reported.standard_output.find("Objectives: makespan (x) and total flowtime (y)."),
            std::string::npos);
  EXPECT_NE(reported.standard_output.find("ideal (makespan, flowtime)"), std::string::npos);
  EXPECT_NE(reported.standard_output.find("gaps to the lower bound"), std::string::npos);
  const std::string indicators = read_text_file(scratch.path() / "flowtime/reports/indicators.csv");
  EXPECT_EQ(count_of(indicators, ",best_total_flowtime,"), 220u);
  EXPECT_EQ(count_of(indicators, ",gap_best_known_percent,"), 220u);
  EXPECT_EQ(count_of(indicators, ",best_tardiness,"), 0u);
  EXPECT_NE(read_text_file(scratch.path() / "flowtime/reports/bounds.csv")
                .find("ideal_makespan,ideal_total_flowtime,nadir_makespan,nadir_total_flowtime"),
            std::string::npos);
  // Pictures name the axes by the objectives.
  const e2e::ProgramResult pictured = report({"flowtime", "--out", "pictured"});
  if (pictured.exit_status == 0 && fs::exists(scratch.path() / "pictured/plots_ta001.gp")) {
    EXPECT_NE(read_text_file(scratch.path() / "pictured/plots_ta001.gp")
                  .find("set ylabel \"total flowtime\""),
              std::string::npos);
  }
  // A schedules line whose jobs give other values, forged with its record and runs.csv: one
  // line naming the pair's objectives.
  e2e::forge_first_schedule(scratch.path() / "flowtime", "ta001_F2_P12_R1");
  const e2e::ProgramResult checked = report({"flowtime", "--no-plots", "--out", "checked"});
  EXPECT_EQ(checked.exit_status, 1);
  EXPECT_NE(
      checked.standard_error.find("ta001_F2_P12_R1.schedules: line 1: the jobs give makespan "),
      std::string::npos)
      << checked.standard_error;
  EXPECT_NE(checked.standard_error.find(" and total flowtime "), std::string::npos)
      << checked.standard_error;
}

// --reference taillard takes the shipped fronts of the study's own pair, each pair's folder beside
// the default pair's ($KARVO_REFERENCE_FRONTS here), and for a pair whose fronts are not shipped
// says so in one line and measures the study against the union of its fronts.
TEST_F(ObjectivePairs, ReferenceTaillardTakesTheFrontsOfTheStudysPair) {
  // A point of each folder below ta001's lower bound, so that bounds.csv shows which folder was
  // read.
  scratch.write("fronts/ta001.dat", "# makespan tardiness\n1000 1\n");
  scratch.write("fronts-makespan-total_flowtime/ta001.dat", "# makespan total_flowtime\n1001 2\n");
  scratch.write("fronts-makespan-total_tardiness/ta001.dat",
                "# makespan total_tardiness\n1002 3\n");
  const std::string fronts = (scratch.path() / "fronts").string();
  struct Case {
    std::string objectives;
    std::string reference;  // the reference set bounds.csv names
    std::string said;       // standard error
  };
  for (const Case& pair : std::vector<Case>{
           {"[\"makespan\", \"maximum_tardiness\"]", fronts + "/ta001.dat", ""},
           {"[\"makespan\", \"total_flowtime\"]", fronts + "-makespan-total_flowtime/ta001.dat",
            ""},
           {"[\"makespan\", \"total_tardiness\"]", "union",
            "--reference taillard: no reference fronts of the makespan and the total tardiness "
            "are shipped; the reference sets are the unions of the study's fronts\n"},
           {"[\"total_flowtime\", \"makespan\"]", "union",
            "--reference taillard: no reference fronts of the total flowtime and the makespan "
            "are shipped; the reference sets are the unions of the study's fronts\n"}}) {
    SCOPED_TRACE(pair.objectives);
    fs::remove_all(scratch.path() / "study");
    scratch.write("study.toml",
                  "[experiment]\nresults = \"study\"\nobjectives = " + pair.objectives +
                      "\npopulation_sizes = [12]\n[algorithm]\nevaluation_budget = 300\n"
                      "[[instance]]\ntaillard = \"ta001\"\n");
    const e2e::ProgramResult swept = sweep({"study.toml"});
    ASSERT_EQ(swept.exit_status, 0) << swept.standard_error;
    e2e::RunOptions options;
    options.arguments = {"study", "--no-plots", "--reference", "taillard"};
    options.environment = {"KARVO_REFERENCE_FRONTS=" + fronts};
    const e2e::ProgramResult reported =
        e2e::run_program_with(report_program, scratch.path(), options);
    EXPECT_EQ(reported.exit_status, 0);
    EXPECT_EQ(reported.standard_error, pair.said);
    const std::string bounds = read_text_file(scratch.path() / "study/reports/bounds.csv");
    EXPECT_NE(bounds.find("\nta001," + pair.reference + ","), std::string::npos) << bounds;
  }
}

// A DD_Ta file of ta001's times, with due dates and weights of its own: read with them, its
// objectives checked against them, and given ta001's makespan bounds because its times are
// Taillard's, under whatever name.
TEST_F(ObjectivePairs, ADueDateFileOfTaillardsTimesIsHisInstanceForTheMakespanBounds) {
  FlowshopInstance instance = generate_taillard_instance(*find_taillard("ta001"));
  for (std::size_t j = 0; j < instance.due_dates.size(); ++j) {
    instance.due_dates[j] = 600 + 37 * static_cast<std::int32_t>(j);
    instance.weights[j] = 1 + static_cast<std::int32_t>(j % 10);
  }
  instance.weights_given = true;
  scratch.write("DD_Ta001", format_reldue_instance(instance));
  FlowshopInstance other = instance;
  other.processing_times[0] += 1;
  scratch.write("other.txt", format_reldue_instance(other));
  scratch.write("dd.toml",
                "[experiment]\nresults = \"dd\"\npopulation_sizes = [20]\nreplications = 2\n"
                "objectives = [\"total_weighted_tardiness\", \"makespan\"]\n[algorithm]\n"
                "evaluation_budget = 2000\n[[instance]]\nfile = \"DD_Ta001\"\nformat = "
                "\"reldue\"\n[[instance]]\nfile = \"other.txt\"\nname = \"ta002\"\n"
                "format = \"reldue\"\n");
  const e2e::ProgramResult swept = sweep({"dd.toml"});
  ASSERT_EQ(swept.exit_status, 0) << swept.standard_error;
  const e2e::ProgramResult reported = report({"dd", "--no-plots"});
  // A name of a built-in instance over other data is said once.
  EXPECT_EQ(reported.exit_status, 1);
  EXPECT_EQ(reported.standard_error,
            "ta002: its data (checksum " + instance_checksum(other) +
                ") are not those of the built-in instance ta002; its reference front is left out, "
                "and its published makespan bounds go by its processing times\n");
  const std::string indicators = read_text_file(scratch.path() / "dd/reports/indicators.csv");
  // Gaps to ta001's best-known makespan for the file of its times; none for "ta002", whose
  // times are not ta002's.
  EXPECT_EQ(count_of(indicators, "DD_Ta001,") > 0, true);
  EXPECT_EQ(count_of(indicators, ",gap_best_known_percent,"), 2u) << indicators;
  EXPECT_NE(indicators.find("best_total_weighted_tardiness"), std::string::npos);
}

// tools/merge_fronts on two folders of the makespan and the total flowtime: per instance, the
// non-dominated union of the runs' fronts, each point with a schedule that the plain recurrence
// gives it under that pair; a folder of another pair beside them is left out in one line.
TEST_F(ObjectivePairs, MergeFrontsTakesTheUnionUnderTheRunsPair) {
  const std::string instances =
      "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\ntaillard = \"ta011\"\n";
  for (const auto& [folder, kind] : std::vector<std::pair<std::string, std::string>>{
           {"greedy", "epsilon-greedy"}, {"two_phase", "two-phase-pareto-search"}}) {
    scratch.write(folder + ".toml", "[experiment]\nresults = \"" + folder +
                                        "\"\nobjectives = [\"makespan\", \"total_flowtime\"]\n"
                                        "replications = 2\n[algorithm]\nkind = \"" +
                                        kind + "\"\nevaluation_budget = 30000\n" + instances);
    const e2e::ProgramResult swept = sweep({folder + ".toml"});
    ASSERT_EQ(swept.exit_status, 0) << swept.standard_error;
  }
  const e2e::ProgramResult merged =
      e2e::run_program(merge_fronts_program, scratch.path(), {"merged", "greedy", "two_phase"});
  ASSERT_EQ(merged.exit_status, 0) << merged.standard_error;
  for (const std::string instance : {"ta001", "ta011"}) {
    SCOPED_TRACE(instance);
    // "objective0 objective1" per line after '#' comment lines.
    std::vector<FrontPoint> front;
    std::istringstream lines(read_text_file(scratch.path() / "merged" / (instance + ".dat")));
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("#")) continue;
      std::istringstream fields(line);
      FrontPoint point;
      ASSERT_TRUE(fields >> point.makespan >> point.tardiness) << line;
      front.push_back(point);
    }
    ASSERT_FALSE(front.empty());
    std::vector<Schedule> schedules;
    ASSERT_EQ(parse_schedules(read_text_file(scratch.path() / "merged" / (instance + ".schedules")),
                              schedules),
              "");
    ASSERT_EQ(schedules.size(), front.size());
    const FlowshopInstance data = generate_taillard_instance(*find_taillard(instance));
    for (std::size_t k = 0; k < front.size(); ++k) {
      if (k > 0) {
        EXPECT_LT(front[k - 1].makespan, front[k].makespan);
        EXPECT_GT(front[k - 1].tardiness, front[k].tardiness);
      }
      std::vector<std::int32_t> jobs;
      for (const std::int32_t job : schedules[k].jobs) jobs.push_back(job - 1);
      const SequenceSchedule schedule = schedule_sequence(data, jobs);
      EXPECT_EQ(schedule.makespan, front[k].makespan);
      EXPECT_EQ(schedule.total_flowtime, front[k].tardiness);
    }
    // Every point of every run is one of the union or dominated by one, and every point of the
    // union is some run's.
    std::vector<FrontPoint> all;
    for (const std::string folder : {"greedy", "two_phase"}) {
      for (const auto& entry : fs::directory_iterator(scratch.path() / folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(instance + "_") || !name.ends_with(".dat")) continue;
        std::vector<FrontPoint> run;
        ASSERT_EQ(parse_front(read_text_file(entry.path()), run), "") << name;
        all.insert(all.end(), run.begin(), run.end());
      }
    }
    for (const FrontPoint& point : all) {
      EXPECT_TRUE(std::any_of(front.begin(), front.end(),
                              [&](const FrontPoint& kept) {
                                return kept.makespan <= point.makespan &&
                                       kept.tardiness <= point.tardiness;
                              }))
          << point.makespan << " " << point.tardiness;
    }
    for (const FrontPoint& kept : front) {
      EXPECT_NE(std::find(all.begin(), all.end(), kept), all.end())
          << kept.makespan << " " << kept.tardiness;
    }
  }
  scratch.write("default.toml",
                "[experiment]\nresults = \"default\"\npopulation_sizes = [12]\n[algorithm]\n"
                "evaluation_budget = 300\n" +
                    instances);
  ASSERT_EQ(sweep({"default.toml"}).exit_status, 0);
  const e2e::ProgramResult mixed =
      e2e::run_program(merge_fronts_program, scratch.path(), {"mixed", "greedy", "default"});
  EXPECT_EQ(mixed.exit_status, 1);
  EXPECT_EQ(mixed.standard_error,
            "default/runs.csv: its runs are of the makespan and the maximum tardiness, not of the "
            "makespan and the total flowtime of the folders before; the folder is left out\n");
}

TEST_F(ObjectivePairs, PlansTheObjectivesAndTimeLimitsMakeWrongAreRefusedInOneLine) {
  scratch.write("big.dat", [] {
    // 1000 jobs of time 999 on 100 machines: a total flowtime beyond 32-bit values.
    std::string text;
    for (int j = 0; j < 1000; ++j) {
      for (int k = 0; k < 100; ++k) text += k == 0 ? "999" : " 999";
      text += '\n';
    }
    for (int j = 0; j < 1000; ++j) text += j == 0 ? "0" : " 0";
    return text + "\n";
  }());
  struct Case {
    std::string plan;
    std::string error;
  };
  const std::string instance = "[[instance]]\ntaillard = \"ta001\"\n";
  const Case cases[] = {
      {"[experiment]\nresults = \"r\"\nseeding = \"sweep\"\n[algorithm]\ntime_limit = 10\n" +
           instance,
       "bad.toml:3:11: seeding = \"sweep\" computes each run's start from the draws of the runs "
       "before it, and how many draws a run with a time limit (or with its budget from another "
       "folder) makes depends on the time it took; use seeding = \"independent\"\n"},
      {"[experiment]\nresults = \"r\"\n[algorithm]\nkind = \"iterated-greedy\"\n"
       "objective = \"total_flowtime\"\n" +
           instance,
       "bad.toml:5:13: 'algorithm.objective' is \"total_flowtime\", which is not one of "
       "experiment.objectives (makespan, maximum_tardiness)\n"},
      {"[experiment]\nresults = \"r\"\nobjectives = [\"makespan\", \"makespan\"]\n" + instance,
       "bad.toml:3:14: 'experiment.objectives' must be a list of two different objectives, one "
       "of 'makespan', 'total_flowtime', 'maximum_tardiness', 'total_tardiness', "
       "'total_weighted_tardiness' each\n"},
      {"[experiment]\nresults = \"r\"\nobjectives = [\"makespan\", \"total_flowtime\"]\n"
       "[[instance]]\nfile = \"big.dat\"\nformat = \"karvo\"\njobs = 1000\nmachines = 100\n",
       "bad.toml:3:14: instance 'big': the total flowtime could reach 1097901000 on this instance, "
       "beyond the 1073741823 of a 32-bit objective value\n"},
      {"[experiment]\nresults = \"r\"\n[algorithm]\ntime_limit = 10\ntime_limit_seconds = 2\n" +
           instance,
       "bad.toml:4:14: give one of 'algorithm.time_limit' and 'algorithm.time_limit_seconds', not "
       "both\n"},
      {"[experiment]\nresults = \"r\"\nbudgets_from = \"r\"\n" + instance,
       "bad.toml:3:16: experiment.budgets_from names the plan's own results folder; carry the "
       "runs out again into another one\n"},
      {"[experiment]\nresults = \"r\"\nbudgets_from = \"nowhere\"\n" + instance,
       "bad.toml:3:16: nowhere/plan.toml: cannot open: No such file or directory "
       "(experiment.budgets_from names a results folder)\n"},
  };
  for (const Case& c : cases) {
    scratch.write("bad.toml", c.plan);
    const e2e::ProgramResult result = sweep({"bad.toml"});
    EXPECT_EQ(result.exit_status, 2) << c.plan;
    EXPECT_EQ(result.standard_error, c.error) << c.plan;
    EXPECT_FALSE(fs::exists(scratch.path() / "r")) << c.plan;
  }
  // A folder of another plan cannot give the budgets.
  scratch.write("small.toml",
                "[experiment]\nresults = \"small\"\npopulation_sizes = [20]\n"
                "[algorithm]\nevaluation_budget = 500\n" +
                    instance);
  ASSERT_EQ(sweep({"small.toml"}).exit_status, 0);
  const e2e::ProgramResult other =
      sweep({"small.toml", "--set", "experiment.seed=5", "--recount", "r"});
  EXPECT_EQ(other.exit_status, 2);
  EXPECT_NE(other.standard_error.find("experiment.budgets_from names the results of another "
                                      "plan (experiment.seed: 1 -> 5)"),
            std::string::npos)
      << other.standard_error;
}

}  // namespace

}  // namespace karvo

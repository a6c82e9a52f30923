/*
 * Parses short plans written as text and checks what is derived from their configurations: the
 * settings each one ends up with, the label, file name and seeding key of its runs, the text a
 * recorded plan is written as, and what compare_plans reports between two plans. The tests get
 * their plans through plan_of_text, and names_of collects the three names in the order
 * configurations_of lists them. Expected names and messages are spelled out in full, so a change
 * of format shows up here.
 */
#include "plan/configurations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/plan_reader.hpp"
#include "plan/recorded_plan.hpp"

namespace karvo {

namespace {

// Goes after a plan's other text, because in TOML a key belongs to the last table header above it.
const std::string instance = "[[instance]]\ntaillard = \"ta001\"\n";

Plan plan_of_text(const std::string& text) {
  PlanProblems problems("plan.toml");
  Plan plan = parse_plan(text, problems);
  // The message is evaluated only on failure, when there is a problem for front() to return.
  // ASSERT_TRUE would not compile here, as it needs a function returning void, so the plan is
  // returned even after a failure.
  EXPECT_TRUE(problems.empty()) << text << problems.lines().front();
  return plan;
}

// Each configuration's label, file name and seeding key of its runs of type 3, population 100,
// replication 2 on ta001.
struct Named {
  std::string label;
  std::string file_name;
  std::string key;

  friend bool operator==(const Named&, const Named&) = default;
};

std::vector<Named> names_of(const Plan& plan) {
  std::vector<Named> names;
  for (const Configuration& c : configurations_of(plan)) {
    names.push_back({configuration_label(c, 3, 100), configuration_file_name(c, 3, 100),
                     seeding_key(c, "ta001", 3, 100, 2)});
  }
  return names;
}

// Lets a failed comparison print the three names; GoogleTest would otherwise show the raw bytes of
// a Named.
std::ostream& operator<<(std::ostream& out, const Named& named) {
  return out << "{" << named.label << ", " << named.file_name << ", " << named.key << "}";
}

// A plan without [[configuration]] names its runs as it always did; a named configuration by its
// name alone, with its type and population where the plan has several, and with the values it
// sweeps itself. Labels leave out a swept value the configuration does not read.
TEST(Configurations, TheNameIsTheLabelFileNameAndFirstPartOfTheSeedingKey) {
  struct Case {
    std::string plan;
    std::vector<Named> expected;
  };
  // The third plan crosses two kinds with two local searches into four configurations. Iterated
  // greedy does not read local_search, so its two rows share one label, while the file name and
  // the key still carry the value and keep the two apart. In the last plan the two types put
  // F3_P100 into the names of d; g has none, and its key holds IG where that of d holds 3/100.
  const Case cases[] = {
      {"[algorithm]\ncrossover = [0.8, \"every\"]\n",
       {{"F3_P100 crossover=0.8", "F3_P100_crossover-0.8", "ta001/3/100/crossover=0.8/2"},
        {"F3_P100 crossover=every", "F3_P100_crossover-every", "ta001/3/100/crossover=every/2"}}},
      {"[algorithm]\nkind = \"iterated-greedy\"\n", {{"IG-makespan", "IG-makespan", "ta001/IG/2"}}},
      {"[algorithm]\nkind = [\"decomposition\", \"iterated-greedy\"]\n"
       "local_search = [\"none\", \"insertion\"]\n",
       {{"F3_P100 kind=decomposition local_search=none",
         "F3_P100_kind-decomposition_local_search-none",
         "ta001/3/100/kind=decomposition/local_search=none/2"},
        {"F3_P100 kind=decomposition local_search=insertion",
         "F3_P100_kind-decomposition_local_search-insertion",
         "ta001/3/100/kind=decomposition/local_search=insertion/2"},
        {"IG-makespan kind=iterated-greedy", "IG-makespan_kind-iterated-greedy_local_search-none",
         "ta001/IG/kind=iterated-greedy/local_search=none/2"},
        {"IG-makespan kind=iterated-greedy",
         "IG-makespan_kind-iterated-greedy_local_search-insertion",
         "ta001/IG/kind=iterated-greedy/local_search=insertion/2"}}},
      {"[[configuration]]\nname = \"MOEA-D\"\n[[configuration]]\nname = \"memetic\"\n"
       "initialization = \"neh\"\nlocal_search = \"insertion\"\n[[configuration]]\n"
       "name = \"IG\"\nkind = \"iterated-greedy\"\nobjective = [\"makespan\", \"tardiness\"]\n",
       {{"MOEA-D", "MOEA-D", "ta001/MOEA-D/3/100/2"},
        {"memetic", "memetic", "ta001/memetic/3/100/2"},
        {"IG objective=makespan", "IG_objective-makespan", "ta001/IG/IG/objective=makespan/2"},
        {"IG objective=tardiness", "IG_objective-tardiness", "ta001/IG/IG/objective=tardiness/2"}}},
      {"[experiment]\nfun_types = [2, 3]\n[algorithm]\nevaluation_budget = [1000, 2000]\n"
       "[[configuration]]\nname = \"d\"\n[[configuration]]\nname = \"g\"\n"
       "kind = \"iterated-greedy\"\n",
       {{"d F3_P100 evaluation_budget=1000", "d_F3_P100_evaluation_budget-1000",
         "ta001/d/3/100/evaluation_budget=1000/2"},
        {"d F3_P100 evaluation_budget=2000", "d_F3_P100_evaluation_budget-2000",
         "ta001/d/3/100/evaluation_budget=2000/2"},
        {"g evaluation_budget=1000", "g_evaluation_budget-1000",
         "ta001/g/IG/evaluation_budget=1000/2"},
        {"g evaluation_budget=2000", "g_evaluation_budget-2000",
         "ta001/g/IG/evaluation_budget=2000/2"}}},
  };
  for (const Case& c : cases) {
    const Plan plan = plan_of_text(c.plan + instance);
    EXPECT_EQ(names_of(plan), c.expected) << c.plan;
    // The count has to agree with the list configurations_of builds; the cast gives both sides the
    // same signed type.
    EXPECT_EQ(configuration_count(plan), static_cast<std::int64_t>(c.expected.size())) << c.plan;
  }
}

// A configuration's settings are set over the plan's values, its list replacing the plan's.
TEST(Configurations, ANamedConfigurationSetsItsKeysOverThePlans) {
  // The configuration "plain" takes over the plan's list of two crossovers and becomes entries 0
  // and 1; "every" replaces the list with a single value and becomes entry 2.
  const Plan plan = plan_of_text(
      "[algorithm]\nevaluation_budget = 5000\ncrossover = [0.5, 0.8]\n[[configuration]]\n"
      "name = \"plain\"\n[[configuration]]\nname = \"every\"\ncrossover = \"every\"\n"
      "initialization = \"neh\"\n" +
      instance);
  const std::vector<Configuration> configurations = configurations_of(plan);
  // Ends the test on a wrong count, since the lines below index up to 2.
  ASSERT_EQ(configurations.size(), 3u);
  EXPECT_EQ(configurations[0].algorithm.crossover_probability, 0.5);
  EXPECT_EQ(configurations[1].algorithm.crossover_probability, 0.8);
  EXPECT_EQ(configurations[2].algorithm.crossover_probability, std::nullopt);
  EXPECT_EQ(configurations[2].algorithm.initialization, Initialization::neh);
  EXPECT_EQ(configurations[0].algorithm.initialization, Initialization::random);
  for (const Configuration& c : configurations) EXPECT_EQ(c.algorithm.evaluation_budget, 5000);
  EXPECT_EQ(configuration_label(configurations[2], 3, 150), "every");
}

// The recorded plan writes each [[configuration]] with the keys it sets, and reads back as the
// same configurations.
TEST(Configurations, TheRecordedPlanKeepsTheConfigurations) {
  // The objective is given before the kind here, but the recorded text below has the kind first:
  // the order of the keys in the source is not kept.
  const Plan plan = plan_of_text(
      "[[configuration]]\nname = \"IG\"\nobjective = [\"makespan\", \"tardiness\"]\n"
      "kind = \"iterated-greedy\"\n[[configuration]]\nname = \"memetic\"\n"
      "local_search = \"insertion\"\n" +
      instance);
  const std::string text = recorded_plan_text(plan);
  // The searched text runs unbroken from the first header to [[instance]], so an unset key written
  // out, or another table in between, would break the match.
  EXPECT_NE(text.find("\n[[configuration]]\nname = \"IG\"\nkind = \"iterated-greedy\"\n"
                      "objective = [\"makespan\", \"tardiness\"]\n\n[[configuration]]\n"
                      "name = \"memetic\"\nlocal_search = \"insertion\"\n\n[[instance]]\n"),
            std::string::npos)
      << text;
  const Plan again = plan_of_text(text);
  // Writing the reread plan gives the same text, so recording it again changes nothing.
  EXPECT_EQ(recorded_plan_text(again), text);
  EXPECT_EQ(names_of(again), names_of(plan));
  const PlanChange change = compare_plans(plan, again);
  EXPECT_EQ(change.growth, "");
  EXPECT_EQ(change.changes, "");
}

// Runs are keyed by the configuration's name: adding one, or reordering them, leaves the others'
// runs as they were; anything else about a configuration changes its runs.
TEST(Configurations, AddedConfigurationsAreGrowthAndChangedOnesAreChanges) {
  const std::string base =
      "[[configuration]]\nname = \"a\"\n[[configuration]]\nname = \"b\"\n"
      "local_search = \"insertion\"\nlocal_search_probability = [0.1]\n";
  struct Case {
    std::string plan;
    PlanChange expected;
  };
  // Lengthening b's list of probabilities is growth, but lengthening fun_types is a change, since
  // it renames the files of named configurations: with two types, a becomes a_F3_P100. The last
  // plan drops both configurations and sets local_search for the whole plan, and its two changes
  // are joined by a semicolon.
  const Case cases[] = {
      {base, {"", ""}},
      {"[[configuration]]\nname = \"b\"\nlocal_search = \"insertion\"\n"
       "local_search_probability = [0.1]\n[[configuration]]\nname = \"a\"\n",
       {"", ""}},
      {base + "[[configuration]]\nname = \"c\"\n", {"configurations added: c", ""}},
      {"[[configuration]]\nname = \"a\"\n", {"", "configuration 'b' left out"}},
      {"[[configuration]]\nname = \"a\"\n[[configuration]]\nname = \"b\"\n"
       "local_search = \"insertion\"\nlocal_search_probability = [0.1, 0.2]\n",
       {"configuration 'b': algorithm.local_search_probability: [0.1] -> [0.1, 0.2]", ""}},
      {"[[configuration]]\nname = \"a\"\ninitialization = \"neh\"\n[[configuration]]\n"
       "name = \"b\"\nlocal_search = \"insertion\"\nlocal_search_probability = [0.1]\n",
       {"", "configuration 'a': algorithm.initialization: (the plan's) -> \"neh\""}},
      {"[experiment]\nfun_types = [2, 3]\n" + base,
       {"",
        "experiment.fun_types: [3] -> [2, 3] (the files of named configurations name their type "
        "and population only in a plan of several)"}},
      {"[algorithm]\nlocal_search = \"insertion\"\n",
       {"", "algorithm.local_search: \"none\" -> \"insertion\"; [[configuration]]: a, b -> none"}},
  };
  const Plan recorded = plan_of_text(base + instance);
  for (const Case& c : cases) {
    // The recorded plan comes first and the new one second: growth and changes are both told from
    // the recorded plan's side, as in [0.1] -> [0.1, 0.2].
    const PlanChange change = compare_plans(recorded, plan_of_text(c.plan + instance));
    EXPECT_EQ(change.growth, c.expected.growth) << c.plan;
    EXPECT_EQ(change.changes, c.expected.changes) << c.plan;
  }
}

}  // namespace

}  // namespace karvo

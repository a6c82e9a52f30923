#include "plan/key_needs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "plan/plan_keys.hpp"
#include "plan/plan_reader.hpp"
#include "plan/recorded_plan.hpp"

// These tests walk the needs the keys and variants declare, so they cover the needs added later.

namespace karvo {

namespace {

// Every problem of reading `text`, then of checking which of its keys its runs read, after the
// settings of the command line.
std::vector<std::string> problems_of(const std::string& text,
                                     const std::vector<std::string>& settings = {}) {
  PlanProblems problems("plan.toml");
  Plan plan = parse_plan(text, problems);
  for (const std::string& setting : settings) {
    if (const std::string problem = apply_setting(plan, setting); !problem.empty()) {
      problems.of_plan(problem);
    }
  }
  check_keys_read(plan, problems);
  return problems.lines();
}

// The keys whose values decide whether the key called `name` is read.
template <typename Target>
std::vector<const PlanKey<Target>*> deciding_keys(std::span<const PlanKey<Target>> keys,
                                                  const std::string& name) {
  std::vector<const PlanKey<Target>*> deciding;
  for (const PlanKey<Target>& key : keys) {
    for (const KeyNeeds<Target>& needs : key.needs) {
      if (std::find(needs.keys.begin(), needs.keys.end(), name) != needs.keys.end()) {
        deciding.push_back(&key);
        break;
      }
    }
  }
  return deciding;
}

// A value of `key` (its default or an example) under which it does not read the key `name`.
template <typename Target>
PlanValue value_not_reading(const PlanKey<Target>& key, const std::string& name) {
  std::vector<PlanValue> candidates{*key.write(Target{})};
  candidates.insert(candidates.end(), key.examples.begin(), key.examples.end());
  for (const PlanValue& candidate : candidates) {
    Target target{};
    EXPECT_FALSE(key.read(candidate, target)) << key.full_name();
    const bool reads = std::any_of(key.needs.begin(), key.needs.end(), [&](const auto& needs) {
      return std::find(needs.keys.begin(), needs.keys.end(), name) != needs.keys.end() &&
             needs.holds(target);
    });
    if (!reads) return candidate;
  }
  ADD_FAILURE() << "every value of " << key.full_name() << " reads " << name;
  return {};
}

// Whether `lines` holds one starting with `start` that names every key of `names`.
bool has_line(const std::vector<std::string>& lines, const std::string& start,
              const std::vector<std::string>& names) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(start, 0) == 0 &&
           std::all_of(names.begin(), names.end(), [&](const std::string& name) {
             return line.find(name + " ") != std::string::npos;
           });
  });
}

TEST(KeyNeeds, EveryKeyWithNeedsSetWhereItIsNotReadIsRefusedAtItsPlaceNamingItsReaders) {
  int conditional = 0;
  for (const PlanKey<Plan>& key : plan_keys()) {
    const std::string name = key.full_name();
    const std::vector<const PlanKey<Plan>*> deciding = deciding_keys(plan_keys(), name);
    if (deciding.empty()) continue;
    ++conditional;
    // Each deciding key at a value that does not read the key, by table; the key itself last.
    std::map<std::string, std::string> tables;
    std::vector<std::string> names;
    for (const PlanKey<Plan>* decider : deciding) {
      tables[std::string(decider->section)] += std::string(decider->name) + " = " +
                                               plan_value_text(value_not_reading(*decider, name)) +
                                               "\n";
      names.push_back(decider->full_name());
    }
    std::string text;
    const auto add_table = [&](const std::string& section) {
      text.append("[").append(section).append("]\n").append(tables[section]);
    };
    for (const auto& [section, lines] : tables) {
      if (section != key.section) add_table(section);
    }
    add_table(std::string(key.section));
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    text += std::string(key.name) + " = " + plan_value_text(key.examples.front()) +
            "\n[[instance]]\ntaillard = \"ta001\"\n";
    const std::string place = "plan.toml:" + std::to_string(line) + ":" +
                              std::to_string(key.name.size() + 4) + ": '" + name +
                              "' is read only with ";
    EXPECT_TRUE(has_line(problems_of(text), place, names)) << text;
  }
  EXPECT_GT(conditional, 0);
}

TEST(KeyNeeds, EveryInstanceKeyWithNeedsSetWhereItIsNotReadIsRefusedAtItsPlace) {
  for (const PlanKey<InstanceEntry>& key : instance_keys()) {
    const std::string name = key.full_name();
    const std::vector<const PlanKey<InstanceEntry>*> deciding =
        deciding_keys(instance_keys(), name);
    if (deciding.empty()) continue;
    std::string text = "[[instance]]\nfile = \"a.dat\"\n";
    std::vector<std::string> names;
    for (const PlanKey<InstanceEntry>* decider : deciding) {
      text += std::string(decider->name) + " = " +
              plan_value_text(value_not_reading(*decider, name)) + "\n";
      names.push_back(decider->full_name());
    }
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    text += std::string(key.name) + " = " + plan_value_text(key.examples.front()) + "\n";
    const std::string place = "plan.toml:" + std::to_string(line) + ":" +
                              std::to_string(key.name.size() + 4) + ": '" + name +
                              "' is read only with ";
    EXPECT_TRUE(has_line(problems_of(text), place, names)) << text;
  }
}

TEST(KeyNeeds, EveryKeyANeedsListNamesIsAKey) {
  for (const PlanKey<Plan>& key : plan_keys()) {
    for (const KeyNeeds<Plan>& needs : key.needs) {
      for (const std::string_view name : needs.keys) {
        EXPECT_NE(find_plan_key(name), nullptr) << key.full_name() << ": " << name;
      }
    }
  }
  for (const PlanKey<InstanceEntry>& key : instance_keys()) {
    for (const KeyNeeds<InstanceEntry>& needs : key.needs) {
      for (const std::string_view name : needs.keys) {
        ASSERT_TRUE(name.starts_with("instance.")) << name;
        EXPECT_NE(find_instance_key(name.substr(9)), nullptr) << key.full_name() << ": " << name;
      }
    }
  }
}

// A key some configurations of a grid read is taken; one that none reads is refused, given once
// or swept. A swept key that some configurations do not read is taken too, and said: their runs
// are carried out once per value, labelled alike.
TEST(KeyNeeds, AGridRefusesOnlyAKeyNoneOfItsConfigurationsReads) {
  const std::string instance = "[[instance]]\ntaillard = \"ta001\"\n";
  const std::string greedy_grid =
      "[algorithm]\nkind = [\"decomposition\", \"iterated-greedy\"]\n"
      "temperature = [0.4, 0.9]\nlocal_search = \"insertion\"\n"
      "local_search_probability = 0.1\n" +
      instance;
  EXPECT_EQ(problems_of(greedy_grid), std::vector<std::string>{});
  PlanProblems problems("plan.toml");
  EXPECT_EQ(swept_keys_some_do_not_read(parse_plan(greedy_grid, problems), "plan.toml"),
            std::vector<std::string>{
                "plan.toml:3:15: 'algorithm.temperature' is swept, but it is read only with "
                "algorithm.kind = \"iterated-greedy\" or algorithm.kind = \"epsilon-greedy\" or "
                "algorithm.kind = \"two-phase-pareto-search\", which the configuration "
                "kind=decomposition does not have: its runs are carried out 2 times, under other "
                "seeds, and labelled alike, as more replications of one configuration"});
  const std::string probability_grid =
      "[algorithm]\nlocal_search = [\"none\", \"insertion\"]\n"
      "local_search_probability = [0.1, 0.2]\n" +
      instance;
  EXPECT_EQ(problems_of(probability_grid), std::vector<std::string>{});
  EXPECT_EQ(swept_keys_some_do_not_read(parse_plan(probability_grid, problems), "plan.toml").size(),
            1u);
  EXPECT_EQ(problems_of("[algorithm]\nlocal_search = [\"none\"]\n"
                        "local_search_probability = [0.1, 0.2]\n" +
                        instance),
            (std::vector<std::string>{
                "plan.toml:3:28: 'algorithm.local_search_probability' is read only with "
                "algorithm.kind = \"decomposition\" and algorithm.local_search = \"insertion\", "
                "which no run of this plan has"}));
  EXPECT_EQ(problems_of("[algorithm]\nkind = [\"iterated-greedy\"]\ndestruction = [0, 3]\n"
                        "destruction_probability = 0.5\n" +
                        instance),
            (std::vector<std::string>{
                "plan.toml:4:27: 'algorithm.destruction_probability' is read only with "
                "algorithm.kind = \"decomposition\" and algorithm.destruction above 0, which no "
                "run of this plan has"}));
  EXPECT_TRUE(problems.empty());
}

// The command line is applied before the check: what it gives is refused as its setting, and a
// key of the file is read or not under the values it sets.
TEST(KeyNeeds, TheCheckLooksAtThePlanTheCommandLineMakes) {
  const std::string greedy =
      "[algorithm]\nkind = \"iterated-greedy\"\ntemperature = 0.9\n[[instance]]\n"
      "taillard = \"ta001\"\n";
  EXPECT_EQ(problems_of(greedy), std::vector<std::string>{});
  EXPECT_EQ(problems_of(greedy, {"algorithm.kind=decomposition"}),
            std::vector<std::string>{"plan.toml:3:15: 'algorithm.temperature' is read only with "
                                     "algorithm.kind = \"iterated-greedy\" or algorithm.kind = "
                                     "\"epsilon-greedy\" or algorithm.kind = "
                                     "\"two-phase-pareto-search\", which no run of this "
                                     "plan has"});
  EXPECT_EQ(problems_of(greedy, {"algorithm.initialization=neh"}),
            std::vector<std::string>{
                "plan.toml: --set 'algorithm.initialization=neh': 'algorithm.initialization' is "
                "read only with algorithm.kind = \"decomposition\", which no run of this plan "
                "has"});
  const std::string decomposition =
      "[algorithm]\ntemperature = 0.9\n[[instance]]\ntaillard = \"ta001\"\n";
  EXPECT_EQ(problems_of(decomposition, {"algorithm.kind=iterated-greedy"}),
            std::vector<std::string>{});
}

// A results folder's recorded plan gives every key, those its runs do not read too, and is read
// again as it stands, whatever it was recorded with; what the command line adds is checked.
TEST(KeyNeeds, ARecordedPlanIsNotRefusedForTheKeysItsRunsDoNotRead) {
  PlanProblems unused("plan.toml");
  Plan plan =
      parse_plan("[algorithm]\ntemperature = 0.9\n[[instance]]\ntaillard = \"ta001\"\n", unused);
  const std::string recorded = recorded_plan_text(plan);
  EXPECT_NE(recorded.find("\nobjective = \"makespan\"\n"), std::string::npos) << recorded;
  EXPECT_EQ(problems_of(recorded), std::vector<std::string>{});
  EXPECT_EQ(problems_of(recorded, {"algorithm.objective=tardiness"}).size(), 1u);
  // The same text without its first line is a plan like any other.
  const std::vector<std::string> stated = problems_of(recorded.substr(recorded.find('\n') + 1));
  EXPECT_EQ(stated.size(), 5u) << ::testing::PrintToString(stated);
}

}  // namespace

}  // namespace karvo

/*
 * Holds the plan reader, the recorded plan, the help and docs/plans.md to one source, the tables
 * from plan_keys() and instance_keys(). Each entry brings its own test data: examples that must
 * survive being read, recorded, parsed again and written back, and a refused value that the reader
 * must report at its place. Problems are matched by the wording of their lines, so these tests
 * also fix the form of the reader's messages.
 */
#include "plan/plan_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/plan_help.hpp"
#include "plan/plan_reader.hpp"
#include "plan/recorded_plan.hpp"
#include "tests/support/scratch_directory.hpp"

// These tests loop over every declared key, so they cover the keys added later.

namespace karvo {

namespace {

// A plan that names one instance, so that it reads without a problem of its own.
Plan plan_with_an_instance() {
  Plan plan;
  InstanceEntry entry;
  entry.taillard = "ta001";
  plan.instances.push_back(entry);
  return plan;
}

// The problems about `key`'s value ("'<key>' must ...", "'<key>' values must ..."), among those
// of reading `text`.
std::vector<std::string> problems_of_key(const std::string& text, const std::string& key) {
  PlanProblems problems("plan.toml");
  parse_plan(text, problems);
  std::vector<std::string> found;
  for (const std::string& line : problems.lines()) {
    // The closing quote and the space keep a key from matching a longer name that begins with it.
    const std::string named = "'" + key + "' ";
    if (line.find(named + "must") != std::string::npos ||
        line.find(named + "values must") != std::string::npos) {
      found.push_back(line);
    }
  }
  return found;
}

TEST(PlanKeys, EveryKeyRoundTripsThroughTheRecordedPlan) {
  for (const PlanKey<Plan>& key : plan_keys()) {
    // Without this, a key with no examples would skip the loop below and pass unchecked.
    ASSERT_FALSE(key.examples.empty()) << key.full_name();
    for (const PlanValue& example : key.examples) {
      // A fresh plan for each example, so that no value left by an earlier one can hide a failure
      // to read.
      Plan plan = plan_with_an_instance();
      ASSERT_FALSE(key.read(example, plan)) << key.full_name() << " = " << plan_value_text(example);
      const std::string text = recorded_plan_text(plan);
      PlanProblems problems("plan.toml");
      const Plan again = parse_plan(text, problems);
      EXPECT_EQ(problems_of_key(text, key.full_name()), std::vector<std::string>{}) << text;
      // Compared in the form `write` gives, so an example has to be spelled that way itself.
      EXPECT_EQ(key.write(again), example) << key.full_name() << "\n" << text;
    }
  }
  for (const PlanKey<InstanceEntry>& key : instance_keys()) {
    for (const PlanValue& example : key.examples) {
      Plan plan;
      InstanceEntry entry;
      // The entry still names its instance while another key is tried; an example of `taillard`
      // does that itself.
      if (key.name != "taillard") entry.file = "a.dat";
      ASSERT_FALSE(key.read(example, entry)) << key.full_name();
      plan.instances.push_back(entry);
      const std::string text = recorded_plan_text(plan);
      PlanProblems problems("plan.toml");
      const Plan again = parse_plan(text, problems);
      EXPECT_EQ(problems_of_key(text, key.full_name()), std::vector<std::string>{}) << text;
      // Stops here on a wrong count, since the next line indexes the first entry.
      ASSERT_EQ(again.instances.size(), 1u) << text;
      EXPECT_EQ(key.write(again.instances[0]), example) << key.full_name() << "\n" << text;
    }
  }
}

TEST(PlanKeys, AValueOutsideItsKeysRangeIsRefusedWithTheKeysNameAndPlace) {
  for (const PlanKey<Plan>& key : plan_keys()) {
    // The key on line 3, column 1 of its table.
    const std::string text = "# a plan\n[" + std::string(key.section) + "]\n" +
                             std::string(key.name) + " = " + plan_value_text(key.refused) +
                             "\n[[instance]]\ntaillard = \"ta001\"\n";
    const std::vector<std::string> found = problems_of_key(text, key.full_name());
    ASSERT_EQ(found.size(), 1u) << text;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // "plan.toml:3:1: ..." passes whatever the column.
    EXPECT_EQ(found[0].rfind("plan.toml:3:", 0), 0u) << found[0];
  }
  for (const PlanKey<InstanceEntry>& key : instance_keys()) {
    // The entry holds nothing but the refused value; other complaints about it are dropped by
    // problems_of_key.
    const std::string text = "# a plan\n[[instance]]\n" + std::string(key.name) + " = " +
                             plan_value_text(key.refused) + "\n";
    const std::vector<std::string> found = problems_of_key(text, key.full_name());
    ASSERT_EQ(found.size(), 1u) << text;
    EXPECT_EQ(found[0].rfind("plan.toml:3:", 0), 0u) << found[0];
  }
}

// Each key is explained under its table, with its default.
TEST(PlanKeys, EveryKeyIsInTheHelpWithItsDefault) {
  const std::string help = plan_keys_help();
  for (const PlanKey<Plan>& key : plan_keys()) {
    const std::size_t table = help.find("\n[" + std::string(key.section) + "]\n");
    ASSERT_NE(table, std::string::npos) << key.section;
    const std::size_t next_table = help.find("\n[", table + 1);
    const std::size_t line =
        help.find("\n  " + std::string(key.name) + " = " + default_text(key) + "\n", table);
    // For the last table next_table is npos, the largest value, so any line found passes; a
    // missing line is npos itself and fails in every table.
    EXPECT_LT(line, next_table) << key.full_name() << "\n" << help;
  }
  const std::size_t instances = help.find("\n[[instance]]");
  ASSERT_NE(instances, std::string::npos);
  for (const PlanKey<InstanceEntry>& key : instance_keys()) {
    // Only the name is looked for here, not a default.
    EXPECT_NE(help.find("\n  " + std::string(key.name) + " = ", instances), std::string::npos)
        << key.full_name();
  }
}

TEST(PlanKeys, DocsPlansIsWhatTheTableGives) {
  const std::string path = std::string(KARVO_SOURCE_DIR) + "/docs/plans.md";
  EXPECT_EQ(read_text_file(path), plan_keys_markdown())
      << path << " is not current: write it again with build/release/tools/write_plans_doc";
}

TEST(PlanKeys, NumbersAreWrittenShortest) {
  EXPECT_EQ(plan_value_text({0.8, {}}), "0.8");
  // The ".0" stays because TOML reads a bare 1 as an integer.
  EXPECT_EQ(plan_value_text({1.0, {}}), "1.0");
  EXPECT_EQ(plan_value_text({1e-7, {}}), "1e-07");
  // A raw line break would end a basic TOML string, so it is written as an escape, as the quotes
  // are.
  EXPECT_EQ(plan_value_text({std::string("a \"b\"\n"), {}}), "\"a \\\"b\\\"\\u000a\"");
}

}  // namespace

}  // namespace karvo

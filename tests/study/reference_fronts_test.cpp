// The shipped reference fronts of Taillard's 120 instances, of every pair that has them: every
// file is a non-dominated front by rising makespan, and the schedule beside each point gives that
// point under the pair on its instance, as generated from Taillard's seeds with the shipped
// due-date rule; its comment lines name the plans that made it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "problem/sequence_schedule.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "results/schedule_file.hpp"
#include "study/taillard_references.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

namespace fs = std::filesystem;

const fs::path default_folder = fs::path(KARVO_SOURCE_DIR) / "experiment/reference-fronts";

struct Point {
  std::int64_t makespan = 0;
  std::int64_t tardiness = 0;  // objective 1 of the pair
};

// The points of a front file: two integers per line after '#' comment lines.
std::vector<Point> read_points(const std::string& text, const std::string& file) {
  std::vector<Point> points;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Point point;
    std::string rest;
    EXPECT_TRUE(fields >> point.makespan >> point.tardiness) << file << ": " << line;
    EXPECT_FALSE(fields >> rest) << file << ": " << line;
    points.push_back(point);
  }
  return points;
}

// The plan files "plans/<name>.toml" the comment lines of a front file name.
std::vector<std::string> named_plans(const std::string& text) {
  std::vector<std::string> plans;
  const std::regex plan(R"(plans/[A-Za-z0-9_./-]+\.toml)");
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.starts_with("#")) continue;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), plan);
         it != std::sregex_iterator(); ++it) {
      plans.push_back(it->str());
    }
  }
  return plans;
}

class ReferenceFronts : public ::testing::TestWithParam<ObjectivePair> {
 protected:
  const fs::path folder = taillard_reference_folder(GetParam(), default_folder).value();
};

TEST_P(ReferenceFronts, EachNamesThePlansThatMadeIt) {
  for (const TaillardEntry& entry : taillard_table()) {
    const fs::path front_file = folder / (std::string(entry.name) + ".dat");
    const std::vector<std::string> plans = named_plans(read_text_file(front_file));
    EXPECT_FALSE(plans.empty()) << front_file;
    for (const std::string& plan : plans) {
      EXPECT_TRUE(fs::is_regular_file(folder.parent_path() / plan)) << front_file << ": " << plan;
    }
  }
}

TEST_P(ReferenceFronts, EachIsNonDominatedAndEveryScheduleGivesItsPoint) {
  const ObjectivePair pair = GetParam();
  ASSERT_EQ(pair[0], Objective::makespan);  // the lower bound below is the makespan's
  for (const TaillardEntry& entry : taillard_table()) {
    const std::string name(entry.name);
    const fs::path front_file = folder / (name + ".dat");
    const fs::path schedules_file = folder / (name + ".schedules");
    ASSERT_TRUE(fs::is_regular_file(front_file)) << front_file;
    ASSERT_TRUE(fs::is_regular_file(schedules_file)) << schedules_file;
    const std::string front_text = read_text_file(front_file);
    const std::string schedules_text = read_text_file(schedules_file);
    const std::vector<Point> points = read_points(front_text, front_file.string());
    ASSERT_FALSE(points.empty()) << front_file;
    for (std::size_t k = 1; k < points.size(); ++k) {
      // Rising makespan and falling objective 1: no point dominates or repeats another.
      EXPECT_LT(points[k - 1].makespan, points[k].makespan) << front_file << " point " << k + 1;
      EXPECT_GT(points[k - 1].tardiness, points[k].tardiness) << front_file << " point " << k + 1;
    }
    EXPECT_GE(points.front().makespan, entry.lower_bound) << front_file;

    std::vector<Schedule> schedules;
    ASSERT_EQ(parse_schedules(schedules_text, schedules), "") << schedules_file;
    ASSERT_EQ(schedules.size(), points.size()) << schedules_file;
    const FlowshopInstance instance = generate_taillard_instance(entry);
    for (std::size_t k = 0; k < points.size(); ++k) {
      std::vector<std::int32_t> jobs;
      for (const std::int32_t job : schedules[k].jobs) jobs.push_back(job - 1);
      ASSERT_EQ(check_permutation(instance, jobs), "") << schedules_file << " line " << k + 1;
      const SequenceSchedule schedule = schedule_sequence(instance, jobs);
      EXPECT_EQ(schedule.makespan, points[k].makespan) << schedules_file << " line " << k + 1;
      EXPECT_EQ(objective_of(schedule, pair[1]), points[k].tardiness)
          << schedules_file << " line " << k + 1;
      EXPECT_EQ(schedules[k].makespan, points[k].makespan) << schedules_file << " line " << k + 1;
      EXPECT_EQ(schedules[k].tardiness, points[k].tardiness) << schedules_file << " line " << k + 1;
    }
  }
}

std::string pair_name(const ::testing::TestParamInfo<ObjectivePair>& info) {
  return std::string(variant_info(all_objectives, info.param[0]).word) + "_" +
         std::string(variant_info(all_objectives, info.param[1]).word);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ReferenceFronts, ::testing::ValuesIn(shipped_reference_pairs),
                         pair_name);

}  // namespace

}  // namespace karvo

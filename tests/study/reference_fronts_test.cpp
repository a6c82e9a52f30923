// The shipped reference fronts of Taillard's 120 instances: every file is a non-dominated front
// by rising makespan, and the schedule beside each point gives that point on its instance, as
// generated from Taillard's seeds with the shipped due-date rule; its comment lines name the
// plans that made it.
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
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

namespace fs = std::filesystem;

const fs::path folder = fs::path(KARVO_SOURCE_DIR) / "experiment/reference-fronts";

struct Point {
  std::int64_t makespan = 0;
  std::int64_t tardiness = 0;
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
  const std::regex plan(R"(plans/[A-Za-z0-9_.-]+\.toml)");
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

TEST(ReferenceFronts, EachNamesThePlansThatMadeIt) {
  for (const TaillardEntry& entry : taillard_table()) {
    const fs::path front_file = folder / (std::string(entry.name) + ".dat");
    const std::vector<std::string> plans = named_plans(read_text_file(front_file));
    EXPECT_FALSE(plans.empty()) << front_file;
    for (const std::string& plan : plans) {
      EXPECT_TRUE(fs::is_regular_file(folder.parent_path() / plan)) << front_file << ": " << plan;
    }
  }
}

TEST(ReferenceFronts, EachIsNonDominatedAndEveryScheduleGivesItsPoint) {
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
      // Rising makespan and falling tardiness: no point dominates or repeats another.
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
      EXPECT_EQ(schedule.max_tardiness, points[k].tardiness) << schedules_file << " line " << k + 1;
      EXPECT_EQ(schedules[k].makespan, points[k].makespan) << schedules_file << " line " << k + 1;
      EXPECT_EQ(schedules[k].tardiness, points[k].tardiness) << schedules_file << " line " << k + 1;
    }
  }
}

}  // namespace

}  // namespace karvo

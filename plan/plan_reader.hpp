#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plan/plan.hpp"
#include "plan/plan_keys.hpp"

namespace karvo {

// The problems of one plan, each at a place of the plan file, handed over in the order of their
// places however they were found.
class PlanProblems {
 public:
  explicit PlanProblems(std::string plan_path) : path_(std::move(plan_path)) {}

  // "<plan>:<line>:<column>: <what>"
  void at(PlanPlace place, const std::string& what);
  // "<file>: <what>", for a file the plan names at `place`.
  void in_file(PlanPlace place, const std::string& file, const std::string& what);
  // "<plan>: <what>", for the plan file as a whole.
  void of_plan(const std::string& what);

  bool empty() const { return found_.empty(); }
  // Whether a problem was found at `place` (a value refused there leaves its default behind).
  bool any_at(PlanPlace place) const;
  const std::string& path() const { return path_; }

  // Every problem, one line each, sorted by place (the order found among equal places).
  std::vector<std::string> lines() const;

 private:
  struct Found {
    PlanPlace place;
    std::string text;
  };
  std::string path_;
  std::vector<Found> found_;
};

// Reads the plan in `text` with the plan keys' rules: syntax, unknown keys, every value's type
// and range, and the rules between the keys of an [[instance]] table. Instances are named, not
// read. A key left out keeps its default. Each problem goes to `problems`; the plan is sound
// when none was added.
Plan parse_plan(std::string_view text, PlanProblems& problems);

// The same from the file `problems.path()`, read whole (a plan is small: at most a few MB).
Plan read_plan(PlanProblems& problems);

// Sets `key` of `plan` to `value`, or, for a key of [algorithm] that takes one value and is given
// a list, sweeps the list's values (every one checked, none twice), each as the key holds it
// (1 of a real key as 1.0). Returns what is wrong.
std::optional<KeyProblem> set_plan_value(Plan& plan, const PlanKey<Plan>& key,
                                         const PlanValue& value);

// Applies a setting of the command line, "SECTION.KEY=VALUE" (--set algorithm.crossover=every),
// to the plan read. Returns an empty string, or one line saying what is wrong.
std::string apply_setting(Plan& plan, std::string_view setting);

// The value written as TOML text ("0.8", "\"every\"", "[1, 2]"), or a bare word taken as a
// string ("every"), as the command line gives one; none after adding the problem.
std::optional<PlanValue> parse_plan_value(std::string_view text, std::string& problem);

}  // namespace karvo

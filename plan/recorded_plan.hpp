#pragma once

#include <string>
#include <string_view>

#include "plan/plan.hpp"
#include "plan/plan_reader.hpp"

// The plan a results folder records in plan.toml: a plan like any other, which the sweep and the
// study report read with the plan reader, holding every key with the value the runs used and one
// [[instance]] table per instance, by name, with the checksum of its data.

namespace karvo {

// The format of the recorded plan. Format 1, written before the plan keys were declared in one
// table, named an instance's file in an 'origin' key and its checksum in 'data'; it is still
// read, but only by the readers of a results folder.
inline constexpr int recorded_plan_format = 2;

// The recorded plan's text: a comment naming its format, then every key of every table in the
// order of plan_keys(), then the instances. Numbers are written shortest (0.8).
std::string recorded_plan_text(const Plan& plan);

// Reads a recorded plan of either format. `earlier_format` tells whether it is of format 1, whose
// instances give only their names and checksums.
Plan read_recorded_plan(std::string_view text, PlanProblems& problems, bool& earlier_format);

// What differs between the plan a folder records and the one given, over the keys the results
// depend on (but those neither plan's runs read) and the instances' names and data, in two parts:
// what only adds runs (more replications, instances, types, population sizes, swept values:
// "experiment.replications: 10
// -> 20; instances added: ta031"), and every other change ("experiment.seed: 1 -> 2"). Both are
// empty when the two plans have the same runs.
struct PlanChange {
  std::string growth;
  std::string changes;
};
PlanChange compare_plans(const Plan& recorded, const Plan& given);

}  // namespace karvo

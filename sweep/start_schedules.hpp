#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plan/plan_reader.hpp"

namespace karvo {

// The start of a Pareto local search on one instance: its schedules, and the checksum of the
// files they were read from (each file's name and bytes, in the order read), which the recorded
// plan keeps.
struct StartSchedules {
  std::vector<std::vector<std::int32_t>> schedules;
  std::string checksum;
};

// The schedules of one instance in a folder of fronts, the start of a Pareto local search: every
// "<instance>.schedules" (a reference-front folder) and "<instance>_*.schedules" (a results
// folder's runs) in `folder`, by file name, each line's jobs numbered from 0 as a run holds them,
// in the files' order. Each line must hold a permutation of the instance's n jobs (numbered from
// 1 in the file); a file that does not, or cannot be read, is a problem in that file, and so is
// a folder without any schedules of the instance.
StartSchedules read_start_schedules(const std::string& folder, const std::string& instance, int n,
                                    PlanPlace place, PlanProblems& problems);

}  // namespace karvo

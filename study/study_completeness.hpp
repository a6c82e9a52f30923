#pragma once

#include <string>
#include <vector>

#include "study/study_folders.hpp"

// How much of its plans a study holds: the runs each results folder's plan.toml has against those
// the study could count, and whether its configurations have equal replications.

namespace karvo {

// One configuration of a folder's plan.
struct ConfigurationCompleteness {
  std::string label;  // as the study names it; as the plan does when none of its runs is there
  int planned = 0;
  int done = 0;
  std::vector<std::pair<std::string, int>> missing;  // instance and replication, in plan order
};

struct FolderCompleteness {
  std::size_t folder = 0;  // index into Study::folders
  bool plan_read = false;  // false: which runs the folder misses is not known
  int planned = 0;
  int done = 0;
  std::vector<ConfigurationCompleteness> configurations;  // in the plan's order
};

struct StudyCompleteness {
  std::vector<FolderCompleteness> folders;  // per results folder
  // Per instance whose configurations hold unequal numbers of runs: "ta001: F1_P20 3, rival 2".
  std::vector<std::string> unequal_replications;

  // Whether every run of every folder's plan is in the study (a folder without its plan counts as
  // complete: nothing is known it lacks).
  bool complete() const;
};

// A run of a folder is done when the study counts it, or counts it as an earlier folder's run:
// left-out runs (a damaged file, a front without a point, schedules that disprove it) are missing.
StudyCompleteness completeness_of(const Study& study);

// What the report says first: per folder how many runs of its plan are done, and per incomplete
// configuration which are missing; then the instances of unequal replications.
std::vector<std::string> completeness_lines(const Study& study,
                                            const StudyCompleteness& completeness);

}  // namespace karvo

#pragma once

#include "study/study_folders.hpp"

namespace karvo {

// Reads or generates the data of every instance of the study that has a source (a recorded
// plan's [[instance]] entry, a built-in name), checks it against the recorded checksum, and
// computes its lower bound. An instance whose data cannot be had is said once, on one line;
// what needs its data (the lower bound and its gap, the check of its schedules, its Gantt chart)
// is left out.
void load_study_instances(Study& study);

// Checks every schedule of every run against its instance: the jobs form a permutation, the
// makespan and maximum tardiness computed from the processing times and due dates are those of
// the line, and those of the front's point in the same position. A file that fails is one line
// naming it and the line, and its run is left out of the study: a front its own schedules
// disprove counts in no statistic. The schedules of an instance whose data could not be had are
// dropped unchecked.
void check_study_schedules(Study& study);

}  // namespace karvo

#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "results/front_file.hpp"
#include "results/snapshot_file.hpp"

namespace karvo {

// One run of a results folder whose front was read and agrees with its manifest row.
struct StudyRun {
  std::size_t folder = 0;  // index into Study::folders
  int run = 0;
  std::string instance;
  int jobs = 0;
  int fun_type = 0;
  int population = 0;
  int replication = 0;
  std::string front_file;  // relative to the results folder
  std::vector<FrontPoint> points;
  std::vector<Snapshot> snapshots;  // by rising evaluations; empty without snapshots
  std::size_t configuration = 0;    // index into Study::configurations
};

struct Study {
  std::vector<std::filesystem::path> folders;
  std::vector<std::string> configurations;    // labels, in order of first appearance
  std::vector<std::string> instances;         // in order of first appearance
  std::vector<StudyRun> runs;                 // in manifest order, folder by folder
  std::vector<std::string> varying_settings;  // plan keys that differ between the folders
};

// Reads the results folders written by karvo_sweep: each runs.csv, plan.toml (with the sweep's
// own plan reader), the front file of every manifest row and its snapshots file when there is
// one. A configuration is the Fun_type and population size, plus every [algorithm], [weights]
// and seeding value of plan.toml that differs between the folders. Each problem is one line on
// standard error naming the file, and is counted in diagnostics; the run concerned is left out: a
// missing or malformed runs.csv row or front file, a row that does not belong to the folder's plan,
// a front that disagrees with its row (points, best makespan, best tardiness). A malformed
// snapshots file only loses the snapshots of its run.
Study load_study(std::span<const std::filesystem::path> folders);

}  // namespace karvo

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/experiment_preset.hpp"
#include "core/instance_source.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/taillard_table.hpp"
#include "results/run_record.hpp"
#include "results/schedule_file.hpp"
#include "results/snapshot_file.hpp"
#include "study/quality_indicators.hpp"

namespace karvo {

// One run of the study: of a results folder, whose files its record vouches for and whose front
// agrees with its manifest row, or one imported from another program's fronts, which has no
// record. The instance, replication and front file are those of its record, or of the imported
// file.
struct StudyRun {
  std::size_t folder = 0;           // index into Study::folders
  std::optional<RunRecord> record;  // its row of runs.csv; none for an imported run
  std::string instance;
  int replication = 0;
  std::string front_file;           // relative to its folder
  std::vector<Point2D> points;      // (objective 0, objective 1) of the study, in file order
  std::vector<Snapshot> snapshots;  // by rising evaluations; empty without snapshots
  std::string schedules_file;       // relative to its folder; empty when the run wrote none
  std::vector<Schedule> schedules;  // in the front's order; empty when none or found wrong
  std::size_t configuration = 0;    // index into Study::configurations
  // The configuration as its folder's plan names it ("F3_P100 crossover=every"), before the
  // settings that differ between folders and --label; the imported label for an imported run.
  std::string planned_configuration;
};

// The runs a results folder's plan.toml has: each of its configurations on each of its instances,
// replications 1 to `replications`.
struct FolderPlan {
  bool read = false;  // false: no plan.toml could be read, and which runs it has is not known
  std::vector<std::string> instances;       // in the plan's order
  std::vector<std::string> configurations;  // as the runs' records name them, in sweep order
  int replications = 0;
};

// What the study knows of an instance's data.
struct StudyInstance {
  std::optional<InstanceSource> source;  // from a recorded plan, or a built-in name
  std::string checksum;                  // the recorded plan's (format 2); empty: none to check
  bool loaded = false;
  FlowshopInstance data;
  // Of the makespan: Taillard's bound of the data, or the published one where higher; none when
  // the pair has no makespan.
  std::optional<std::int64_t> lower_bound;
  // The built-in instance whose published reference front applies: only when the data are its
  // own, due dates included.
  const TaillardEntry* builtin = nullptr;
  // Taillard's instance whose processing times the data are, whatever the instance's name: its
  // published makespan bounds are the instance's.
  const TaillardEntry* taillard = nullptr;
};

struct Study {
  // The results folders as given (each once), then, from results_folder_count on, the
  // directories of imported fronts (one per imported configuration).
  std::vector<std::filesystem::path> folders;
  std::size_t results_folder_count = 0;
  std::vector<std::string> configurations;    // labels, in order of first appearance
  std::vector<std::string> instances;         // in order of first appearance
  std::vector<StudyInstance> instance_data;   // per instance
  std::vector<StudyRun> runs;                 // in manifest order, folder by folder, then imported
  std::vector<FolderPlan> plans;              // per results folder
  // Runs of a folder counted as an earlier folder's: the same runs, read from a copy. Each is a
  // StudyRun left without its points.
  std::vector<StudyRun> repeated_runs;
  // The objectives of every point: x is objective 0, y objective 1. Those of the first results
  // folder; imported fronts are taken to be of them.
  ObjectivePair objectives = default_objectives;
  // Per results folder, how its runs end: "timed: ..." or "counted: ...".
  std::vector<std::string> folder_budgets;
};

// The name of objective k of the study, as axes say it: "makespan", "maximum tardiness",
// "total flowtime".
std::string objective_name(const Study& study, int k);

// Its short name, as titles and messages say it: "makespan", "tardiness", "total flowtime".
std::string objective_short_name(const Study& study, int k);

// The position of the makespan in the study's pair, which the lower bounds and the best-known
// values are of; none when the pair has no makespan.
std::optional<int> makespan_position(const Study& study);

// Reads the results folders written by karvo_sweep: each runs.csv, plan.toml (with the sweep's
// own plan reader), and of every manifest row the files its record names, checked against their
// sizes and checksums, the front, its schedules and snapshots. A configuration is the record's
// label ("F3_P100", "memetic", or for records without one F<type>_P<population>); where several
// folders give one label to configurations of different settings, each gets the [algorithm],
// [weights] and seeding values it reads that differ between them (" crossover=every"), or its
// folder's name when none of those tells them apart.
//
// Each problem is one line on standard error naming the file, and is counted in diagnostics; the
// run concerned is left out: a missing or malformed runs.csv row or front file, a file that is not
// the one the run's record describes, a row that does not belong to the folder's plan, a front that
// disagrees with its row (points, best values). The study takes the objectives of its first
// folder; a folder of another pair is left out, in one line. A malformed snapshots or
// schedules file only loses those of its run. Nothing is counted twice: a folder given twice (or
// through a link) is read once, a manifest row repeating a run number is passed over, and a run of
// the same instance, configuration, replication and starting state as an earlier one is the same
// run; each is one line.
// A folder that does not exist is one line, "<folder>: no such folder", and is not read; a folder
// without runs.csv (a sweep that has not finished, before --status) is one line saying so.
Study load_study(std::span<const std::filesystem::path> folders);

// Another program's fronts as configuration `label` (--fronts LABEL=DIR, or LABEL=DIR/PATTERN).
struct ImportedFronts {
  std::string label;
  std::filesystem::path directory;
  std::string pattern;  // the glob of the front files; empty: those of front_extensions
};

// Adds the imported fronts to the study as their own configuration. Returns false, after one line
// per problem, when they cannot be taken as they are (a file or listing that cannot be read, a
// label already in the study, a run given twice, an instance that is not one of the study's when
// it has results folders: an import never makes an instance of its own beside them).
bool add_imported_fronts(Study& study, const ImportedFronts& fronts);

// Renames configurations (--label OLD=NEW), in order. OLD is the part before the '=' that leaves a
// configuration of the study before it ("F3_P100 crossover=every=Tchebycheff" renames
// "F3_P100 crossover=every"). Returns false, after one line each, when no '=' does, when several
// do, or when NEW is a configuration already.
bool rename_configurations(Study& study, std::span<const std::string> renames);

}  // namespace karvo

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace karvo {

// One row of a sweep's manifest, runs.csv: a finished run.
struct ManifestRow {
  int run = 0;
  std::string instance;
  int jobs = 0;
  int machines = 0;
  int fun_type = 0;
  int population = 0;
  int replication = 0;
  std::int32_t run_seed = 0;
  std::uint32_t rand15_state = 0;  // the 15-bit source's state at the start of the run
  int evaluations = 0;
  std::optional<int> last_generation;
  double wall_seconds = 0.0;
  std::string front_file;  // relative to the results folder
  int points = 0;
  std::optional<std::int32_t> best_makespan;
  std::optional<std::int32_t> best_tardiness;
  int problems = 0;  // problems the run reported; a run with problems is not done
};

// The header line of runs.csv, with its line end.
std::string manifest_header();

// One row of runs.csv, with its line end. The problems count is not part of it.
std::string manifest_line(const ManifestRow& row);

// Parses a line of manifest_line (without its line end); false when it is not one.
bool parse_manifest_line(const std::string& line, ManifestRow& row);

// The record of one finished run, "records/<run>.csv" below the results folder: the header and
// the run's row, and "problems,<count>" when the run reported problems. Written under a
// temporary name and renamed, so a record under its name is whole. Returns false after
// reporting a failure.
bool write_run_record(const std::string& results, const ManifestRow& row);

// The record of run `run` below the results folder, when it is whole.
std::optional<ManifestRow> read_run_record(const std::string& results, int run);

// The records found below the results folder, by run number. A record that is not whole is
// reported and left out.
std::map<int, ManifestRow> read_run_records(const std::string& results);

// Writes runs.csv from the records, sorted by run number (the problems count is not shown).
bool write_manifest(const std::string& results, const std::map<int, ManifestRow>& rows);

}  // namespace karvo

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/experiment_preset.hpp"

// The record of a finished run, and runs.csv, the table of the records of a results folder.
// Both are CSV with a header line; columns are read by their names, so that a table of an
// earlier format (which lacks the record_format column and those added since) is read as it
// stands.

namespace karvo {

// Format 1 had no record_format column; format 2 adds it.
inline constexpr int run_record_format = 2;

// A file a run wrote, as its record holds it.
struct RunFile {
  std::string name;
  std::int64_t bytes = 0;
  std::string checksum;

  friend bool operator==(const RunFile&, const RunFile&) = default;
};

// The size and checksum of `contents`, written under `name`.
RunFile run_file_of(std::string name, std::string_view contents);

struct RunRecord {
  int run = 0;  // the run's number in its plan, from 1
  std::string instance;
  int jobs = 0;
  int machines = 0;
  int fun_type = 0;
  int population = 0;
  int replication = 0;
  // The run's configuration as the sweep names it: "F<type>_P<population>", then each swept
  // setting of the plan as " <key>=<value>". Empty in records of format 1.
  std::string configuration;
  std::int32_t run_seed = 0;
  std::uint32_t rand15_state = 0;  // the 15-bit source's state at the start of the run
  int evaluations = 0;
  int local_search_evaluations = 0;  // of them, spent in the insertion local search
  std::optional<int> last_generation;
  std::optional<int> iterations;  // of the iterated greedy
  double wall_seconds = 0.0;
  int points = 0;
  // The run's two objectives, and the smallest of each over its front. The table's columns
  // best_<objective> name them by their short names (objective_label): best_makespan and
  // best_tardiness for the default pair, as every earlier table has them.
  ObjectivePair objectives = default_objectives;
  std::array<std::optional<std::int32_t>, 2> best;
  // The files the run wrote, relative to the results folder, each with its size and FNV-1a-64
  // checksum (16 hexadecimal digits), so that a damaged or replaced file is seen; an empty name
  // for a file the run does not write. Records of format 1 hold none of them.
  RunFile front{};  // front_file names it
  RunFile schedules;
  RunFile snapshots;
  int format = run_record_format;  // of the table the record was read from
  int line = 0;                    // of the table the record was read from
  // Problems the run reported; a run with problems is not done. Only the run's own record file
  // holds it, on a line "problems,<count>" after its row.
  int problems = 0;
  // The counts at which a timed run took the decisions a counted run takes from its budget ahead
  // of time (the ends of its phases, its estimates of the budget), in the order it took them,
  // which carry it out again to the same bytes. Only the run's own record file holds them, on a
  // line "timed_counts,<count> <count> ..." after its row, and only when there are some: records
  // written before timed runs had them have none, as counted runs do.
  std::vector<int> timed_counts;
};

// The header line of the table of runs of `objectives`, with its line end.
std::string run_table_header(const ObjectivePair& objectives = default_objectives);

// One row, with its line end.
std::string run_table_row(const RunRecord& record);

// The text of a record file: the header, the row, the timed counts when there are some and, when
// the run met problems, its count.
std::string run_record_text(const RunRecord& record);

// runs.csv: the header, then the rows in the order given, all of one pair (that of the first;
// the default pair without records).
std::string run_table_text(const std::vector<RunRecord>& records);

// A row that could not be read, by its line number (the header is line 1).
struct RunTableProblem {
  int line = 0;
  std::string what;
};

// Reads a table of run records: a header naming at least the columns every format has (two
// best_<objective> columns among them, which give the records' pair), then one row per line ("\n"
// or "\r\n"; a UTF-8 byte-order mark at the start is passed over). A row that cannot be read is
// left out with its problem; a last line without its line end is truncated. A header without a
// needed column is one problem at line 1, and no row is read.
std::vector<RunRecord> parse_run_table(std::string_view text,
                                       std::vector<RunTableProblem>& problems);

// How far check_run_files looks at a run's files: their sizes and checksums, which reads them
// whole, or their names and sizes only, from their status.
enum class FileCheck { checksums, sizes };

// Whether the files of the record are in the results folder as the run left them: the empty text,
// or "<file>: <what is wrong>" for the first that is not (missing, of another size or checksum,
// not a regular file). For a record of format 1, whether its front is there.
std::string check_run_files(const std::string& results, const RunRecord& record,
                            FileCheck check = FileCheck::checksums);

// The record of the run whose front is `front`, in records/ below the results folder (or, in a
// folder of the earlier format, the record of run `number` when it names that front). None when
// there is none; none with the problem when a record is there but is not a whole record of that
// run (the run counts as missing).
struct RecordLookup {
  std::optional<RunRecord> record;
  std::string problem;
};
RecordLookup read_run_record(const std::string& results, const std::string& front, int number);

// Writes the record file of a finished run; a failure is reported and counted. Returns whether
// the file was written.
bool write_run_record(const std::string& results, const RunRecord& record);

}  // namespace karvo

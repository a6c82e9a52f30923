#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/csv_table.hpp"
#include "study/quality_indicators.hpp"

// The fronts of another program, imported as one configuration of a study (--fronts LABEL=DIR).
// DIR holds either
//   - a listing, runs.csv, with the columns instance, replication and file (relative to DIR), one
//     row per run; a file of several sets gives the set of the row's replication; or
//   - only front files, each named "<instance>_R<replication>.<extension>" for one run, or
//     "<instance>.<extension>" holding the runs of an instance as sets (set k: replication k).
// Front files are read by parse_point_sets.

namespace karvo {

inline constexpr std::string_view front_listing_name = "runs.csv";

struct ImportedRun {
  std::string instance;
  int replication = 0;
  std::string file;  // relative to DIR
  std::vector<Point2D> points;
};

// What a front file's name tells: its instance and, for one run, the replication.
struct FrontFileName {
  std::string instance;
  std::optional<int> replication;
};

// Reads a file name (without its folder) as above; none for a name that gives no instance.
std::optional<FrontFileName> parse_front_file_name(std::string_view file_name);

// One row of a listing.
struct ListedFront {
  int line = 0;
  std::string instance;
  int replication = 0;
  std::string file;
};

// Reads the text of a listing. Returns an empty string, or "line <k>: <what is wrong>": a missing
// column, an empty instance or file, a replication that is not a whole number from 1, anything
// parse_csv_table refuses.
std::string parse_front_listing(std::string_view text, std::vector<ListedFront>& fronts);

// Reads the runs of DIR, by instance and replication. Returns false, after one line on standard
// error per problem, when some file cannot be read or a run is given twice.
bool read_imported_fronts(const std::filesystem::path& directory, std::vector<ImportedRun>& runs);

}  // namespace karvo

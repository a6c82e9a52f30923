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
//     row per run; a file of several sets gives the set of the row's replication, a file of one
//     set one run; or
//   - front files, each named "<instance>_R<replication>.<extension>" for one run, or
//     "<instance>.<extension>" holding the runs of an instance as sets (set k: replication k). The
//     files read are those of front_extensions, or those a glob given with the folder matches
//     (--fronts LABEL=DIR/*.front); each other file is named in one line and passed over.
// Front files are read by parse_point_sets. When the study has instances of its own (results
// folders), an imported instance must be one of them: a file of another instance is refused,
// never taken for a new instance.

namespace karvo {

inline constexpr std::string_view front_listing_name = "runs.csv";

// The extensions of the front files of a folder, without a glob.
inline constexpr std::string_view front_extensions[] = {".dat", ".txt"};

struct ImportedRun {
  std::string instance;
  int replication = 0;
  std::string file;  // relative to DIR
  std::vector<Point2D> points;
};

// What a front file's name tells: its instance and, for one run, the replication; or what is
// wrong with the name.
struct FrontFileName {
  std::string instance;
  std::optional<int> replication;
  std::string problem;  // empty when the name is sound
};

// Reads a file name (without its folder) as above. A name whose stem ends in "_R" and digits names
// a replication, which must be a whole number from 1 without a leading 0 ("_R0" and "_R01" are
// refused, not read as instances "ta001_R0").
FrontFileName parse_front_file_name(std::string_view file_name);

// Whether a file of DIR is one of its front files: of front_extensions without `pattern`, or
// matched by the glob `pattern` (fnmatch's: '*', '?', '[...]').
bool is_front_file(std::string_view file_name, std::string_view pattern);

// One row of a listing.
struct ListedFront {
  int line = 0;
  std::string instance;
  int replication = 0;
  std::string file;
};

// Reads the text of a listing. Returns an empty string, or "line <k>: <what is wrong>": a missing
// column, no row, an empty instance or file, a replication that is not a whole number from 1,
// anything parse_csv_table refuses.
std::string parse_front_listing(std::string_view text, std::vector<ListedFront>& fronts);

// How the runs of DIR are read.
struct ImportRules {
  std::string pattern;  // the glob of the front files; empty: front_extensions
  // The instances the study has; empty: any (a study of imported fronts alone).
  std::vector<std::string> instances;
};

// Reads the runs of DIR, by instance and replication. Returns false, after one line on standard
// error per problem, when some file cannot be read, names an instance the study does not have, or
// a run is given twice (a file of one set listed for two replications too). A file that is not a
// front file is one line and passed over.
bool read_imported_fronts(const std::filesystem::path& directory, const ImportRules& rules,
                          std::vector<ImportedRun>& runs);

}  // namespace karvo

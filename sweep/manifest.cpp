/*
 * Turns run results into CSV rows and back, and keeps them as one record file per run under
 * records/ and as a single runs.csv. The header, the row writer and the row parser share one order
 * of 16 columns and have to change together. A record is accepted only when its header matches
 * exactly, its row parses and its run number agrees with the one asked for, so after a change of
 * columns older records no longer count.
 */
#include "sweep/manifest.hpp"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"

namespace karvo {

namespace {

std::string optional_text(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

// Quotes have no meaning here: each comma separates, so "a,,b" gives three fields, the middle one
// empty, and an empty line gives one empty field.
std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    // After the last comma, npos - start is still larger than what is left, so substr takes the
    // rest of the line.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

template <typename Number>
bool parse_number(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use; requiring the end of the text rejects
  // "12x", and an empty text fails with an error.
  return error == std::errc() && stop == end;
}

template <typename Number>
bool parse_optional(const std::string& text, std::optional<Number>& value) {
  // An empty field is how optional_text writes a missing value, so it succeeds without a number,
  // whereas "0" gives a real zero.
  if (text.empty()) {
    value.reset();
    return true;
  }
  Number number{};
  if (!parse_number(text, number)) return false;
  value = number;
  return true;
}

std::string record_path(const std::string& results, int run) {
  return results + "/records/" + std::to_string(run) + ".csv";
}

}  // namespace

std::string manifest_header() {
  return "run,instance,jobs,machines,fun_type,population,replication,run_seed,rand15_state,"
         "evaluations,last_generation,wall_seconds,front_file,points,best_makespan,"
         "best_tardiness\n";
}

std::string manifest_line(const ManifestRow& row) {
  char seconds[32];
  // Three decimals are kept, so 1.23456 is stored as 1.235 and a row read back holds the rounded
  // time.
  std::snprintf(seconds, sizeof seconds, "%.3f", row.wall_seconds);
  std::ostringstream out;
  out << row.run << ',' << row.instance << ',' << row.jobs << ',' << row.machines << ','
      << row.fun_type << ',' << row.population << ',' << row.replication << ',' << row.run_seed
      << ',' << row.rand15_state << ',' << row.evaluations << ','
      << optional_text(row.last_generation) << ',' << seconds << ',' << row.front_file << ','
      << row.points << ',' << optional_text(row.best_makespan) << ','
      << optional_text(row.best_tardiness) << '\n';
  return out.str();
}

// On false, the row may already be partly filled, so the caller has to discard it.
bool parse_manifest_line(const std::string& line, ManifestRow& row) {
  const std::vector<std::string> f = split_fields(line);
  // The exact count rejects a line cut off before its last comma as well as one with extra
  // columns.
  if (f.size() != 16) return false;
  row.instance = f[1];
  row.front_file = f[12];
  return parse_number(f[0], row.run) && parse_number(f[2], row.jobs) &&
         parse_number(f[3], row.machines) && parse_number(f[4], row.fun_type) &&
         parse_number(f[5], row.population) && parse_number(f[6], row.replication) &&
         parse_number(f[7], row.run_seed) && parse_number(f[8], row.rand15_state) &&
         parse_number(f[9], row.evaluations) && parse_optional(f[10], row.last_generation) &&
         parse_number(f[11], row.wall_seconds) && parse_number(f[13], row.points) &&
         parse_optional(f[14], row.best_makespan) && parse_optional(f[15], row.best_tardiness) &&
         !row.instance.empty() && !row.front_file.empty();
}

bool write_run_record(const std::string& results, const ManifestRow& row) {
  std::string text = manifest_header() + manifest_line(row);
  // The problem count has no column in the row, so it stays in the record and does not reach
  // runs.csv.
  if (row.problems > 0) text += "problems," + std::to_string(row.problems) + "\n";
  const std::string path = record_path(results, row.run);
  const std::string problem = write_file_atomically(path, text);
  if (!problem.empty()) report_problem(path, problem);
  return problem.empty();
}

namespace {

std::optional<ManifestRow> read_record_file(const std::string& path, int run) {
  std::ifstream file(path);
  std::string header;
  std::string line;
  ManifestRow row;
  // getline drops the line end, so it is put back before the comparison. A file that cannot be
  // opened fails at this first read.
  if (!std::getline(file, header) || header + "\n" != manifest_header() ||
      !std::getline(file, line) || !parse_manifest_line(line, row) || row.run != run) {
    return std::nullopt;
  }
  // The third line is optional, and 9 is the length of "problems,": "problems,3" gives 3.
  if (std::getline(file, line) && line.rfind("problems,", 0) == 0) {
    parse_number(line.substr(9), row.problems);
  }
  return row;
}

}  // namespace

// An absent record and a damaged one both give nullopt, with no message; read_run_records does
// report the damaged ones.
std::optional<ManifestRow> read_run_record(const std::string& results, int run) {
  return read_record_file(record_path(results, run), run);
}

std::map<int, ManifestRow> read_run_records(const std::string& results) {
  std::map<int, ManifestRow> rows;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(results) / "records";
  // With the error code, a missing folder ends the loop before it starts and gives an empty map
  // instead of an exception.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    int run = 0;
    // Five characters are the least for a digit and ".csv"; testing the size first also keeps
    // size() - 4 from wrapping around. "12.csv" gives run 12.
    if (name.size() < 5 || name.substr(name.size() - 4) != ".csv" ||
        !parse_number(name.substr(0, name.size() - 4), run)) {
      continue;  // a temporary file of a record being written, or something else
    }
    const std::optional<ManifestRow> row = read_record_file(entry->path().string(), run);
    if (!row) {
      report_problem(entry->path().string(), "not a whole run record; the run counts as missing");
      continue;
    }
    rows[run] = *row;
  }
  return rows;
}

bool write_manifest(const std::string& results, const std::map<int, ManifestRow>& rows) {
  std::string text = manifest_header();
  // The map is ordered by run number, so the rows come out sorted whatever order the folder listed
  // the records in.
  for (const auto& [run, row] : rows) text += manifest_line(row);
  const std::string path = results + "/runs.csv";
  const std::string problem = write_file_atomically(path, text);
  if (!problem.empty()) report_problem(path, problem);
  return problem.empty();
}

}  // namespace karvo

/*
 * Turns run records into comma-separated table text and back, and checks a run's files against
 * what its record says of them. One array of columns drives both directions: the writers walk it
 * in order, while parse_run_table maps each header field to a column and hands the row's field to
 * that column's reader. A record file is such a table with a single row, followed by optional
 * extra lines that read_record_file cuts off before parsing. Records are looked up by the front's
 * name first and by run number second.
 */
#include "results/run_record.hpp"

#include <array>
#include <cstdio>
#include <filesystem>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "core/safe_name.hpp"
#include "core/text_hash.hpp"
#include "results/results_paths.hpp"
#include "results/text_fields.hpp"

namespace karvo {

namespace {

// An empty field is a valid "no value" and not an error; only text that is present and does not
// parse is refused. optional_text writes the matching empty field.
template <typename Number>
bool parse_optional(std::string_view text, std::optional<Number>& value) {
  if (text.empty()) {
    value.reset();
    return true;
  }
  Number number{};
  if (!parse_whole(text, number)) return false;
  value = number;
  return true;
}

// No value becomes an empty field, which keeps the number of fields in a row constant.
template <typename Number>
std::string optional_text(const std::optional<Number>& value) {
  return value ? std::to_string(*value) : std::string();
}

// An instance's name, which the report makes part of its file names.
bool parse_instance(std::string_view text, std::string& value) {
  // Assigned before the check, as in the readers below; after a refusal parse_run_table drops the
  // whole record, so the value goes no further.
  value = text;
  return is_safe_name(text);
}

// A file of the run, relative to the results folder and below it.
bool parse_file(std::string_view text, std::string& value) {
  value = text;
  return is_safe_relative_path(text);
}

// The same for a file that may be empty: the run writes no such file.
bool parse_optional_file(std::string_view text, std::string& value) {
  value = text;
  return text.empty() || is_safe_relative_path(text);
}

// A configuration's label: no comma or quote, which the table does not quote.
bool parse_label(std::string_view text, std::string& value) {
  value = text;
  return text.find_first_of(",\"\r\n") == std::string_view::npos;
}

// Accepts an empty text or exactly 16 lowercase hex digits. Capitals are refused, since
// check_run_files compares checksums as text.
bool parse_checksum(std::string_view text, std::string& value) {
  value = text;
  return text.empty() ||
         (text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos);
}

// Rounds to milliseconds: 1.23456 is written as "1.235", so a record read back holds the rounded
// time and not the measured one.
std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// One column of the table: its name, the format that added it, and how its field is written and
// read.
struct Column {
  std::string_view name;
  // Columns of format 1 must be in every header; find_columns lets later ones be absent.
  int since_format;
  // Plain function pointers, which lambdas without captures convert to; this lets the whole table
  // be constexpr.
  std::string (*write)(const RunRecord&);
  // False refuses the field, and with it the whole row.
  bool (*read)(std::string_view, RunRecord&);
  std::string_view takes = {};  // what its field must be, when a message should say it
};

// The columns of the best values, one per objective of the pair, as the table names them.
constexpr std::string_view best_prefix = "best_";

std::string best_column(const ObjectivePair& objectives, std::size_t k) {
  return std::string(best_prefix) + std::string(objective_label(objectives[k]));
}

// clang-format off
constexpr std::array<Column, 28> columns{{
    {"run", 1, [](const RunRecord& r) { return std::to_string(r.run); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.run); }},
    {"instance", 1, [](const RunRecord& r) { return r.instance; },
     [](std::string_view t, RunRecord& r) { return parse_instance(t, r.instance); }, safe_name_rule},
    {"jobs", 1, [](const RunRecord& r) { return std::to_string(r.jobs); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.jobs); }},
    {"machines", 1, [](const RunRecord& r) { return std::to_string(r.machines); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.machines); }},
    {"fun_type", 1, [](const RunRecord& r) { return std::to_string(r.fun_type); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.fun_type); }},
    {"population", 1, [](const RunRecord& r) { return std::to_string(r.population); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.population); }},
    {"replication", 1, [](const RunRecord& r) { return std::to_string(r.replication); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.replication); }},
    {"configuration", 2, [](const RunRecord& r) { return r.configuration; },
     [](std::string_view t, RunRecord& r) { return parse_label(t, r.configuration); }},
    {"run_seed", 1, [](const RunRecord& r) { return std::to_string(r.run_seed); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.run_seed); }},
    {"rand15_state", 1, [](const RunRecord& r) { return std::to_string(r.rand15_state); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.rand15_state); }},
    {"evaluations", 1, [](const RunRecord& r) { return std::to_string(r.evaluations); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.evaluations); }},
    {"local_search_evaluations", 2,
     [](const RunRecord& r) { return std::to_string(r.local_search_evaluations); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.local_search_evaluations); }},
    {"last_generation", 1, [](const RunRecord& r) { return optional_text(r.last_generation); },
     [](std::string_view t, RunRecord& r) { return parse_optional(t, r.last_generation); }},
    {"iterations", 2, [](const RunRecord& r) { return optional_text(r.iterations); },
     [](std::string_view t, RunRecord& r) { return parse_optional(t, r.iterations); }},
    {"wall_seconds", 1, [](const RunRecord& r) { return seconds_text(r.wall_seconds); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.wall_seconds); }},
    {"front_file", 1, [](const RunRecord& r) { return r.front.name; },
     [](std::string_view t, RunRecord& r) { return parse_file(t, r.front.name); }, safe_path_rule},
    {"points", 1, [](const RunRecord& r) { return std::to_string(r.points); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.points); }},
    // The names of these two come from the pair (best_column).
    {"best_0", 1, [](const RunRecord& r) { return optional_text(r.best[0]); },
     [](std::string_view t, RunRecord& r) { return parse_optional(t, r.best[0]); }},
    {"best_1", 1, [](const RunRecord& r) { return optional_text(r.best[1]); },
     [](std::string_view t, RunRecord& r) { return parse_optional(t, r.best[1]); }},
    {"front_bytes", 2, [](const RunRecord& r) { return std::to_string(r.front.bytes); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.front.bytes); }},
    {"front_checksum", 2, [](const RunRecord& r) { return r.front.checksum; },
     [](std::string_view t, RunRecord& r) { return parse_checksum(t, r.front.checksum); }},
    {"schedules_file", 2, [](const RunRecord& r) { return r.schedules.name; },
     [](std::string_view t, RunRecord& r) { return parse_optional_file(t, r.schedules.name); }, safe_path_rule},
    {"schedules_bytes", 2, [](const RunRecord& r) { return std::to_string(r.schedules.bytes); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.schedules.bytes); }},
    {"schedules_checksum", 2, [](const RunRecord& r) { return r.schedules.checksum; },
     [](std::string_view t, RunRecord& r) { return parse_checksum(t, r.schedules.checksum); }},
    {"snapshots_file", 2, [](const RunRecord& r) { return r.snapshots.name; },
     [](std::string_view t, RunRecord& r) { return parse_optional_file(t, r.snapshots.name); }, safe_path_rule},
    {"snapshots_bytes", 2, [](const RunRecord& r) { return std::to_string(r.snapshots.bytes); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.snapshots.bytes); }},
    {"snapshots_checksum", 2, [](const RunRecord& r) { return r.snapshots.checksum; },
     [](std::string_view t, RunRecord& r) { return parse_checksum(t, r.snapshots.checksum); }},
    {"record_format", 2, [](const RunRecord&) { return std::to_string(run_record_format); },
     [](std::string_view t, RunRecord& r) { return parse_whole(t, r.format); }},
}};
// clang-format on

// Which of the two best columns `column` is, or -1.
int best_index(const Column& column) {
  if (column.name == "best_0") return 0;
  if (column.name == "best_1") return 1;
  return -1;
}

std::string column_name(const Column& column, const ObjectivePair& objectives) {
  const int best = best_index(column);
  return best < 0 ? std::string(column.name) : best_column(objectives, best);
}

// The objective a header field best_<label> names, or none.
std::optional<Objective> best_objective(std::string_view field) {
  if (!field.starts_with(best_prefix)) return std::nullopt;
  return variant_named(objective_labels, field.substr(best_prefix.size()));
}

// Lines are split at '\n' alone, so a file with "\r\n" line ends would otherwise keep a '\r' on
// the last field of each line.
std::string_view without_carriage_return(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// Fills `filled` with the column each field of `header` names, the best columns named for
// `objectives`; the name of a column every format has that the header lacks, or an empty text.
std::string find_columns(const std::vector<std::string_view>& header,
                         const ObjectivePair& objectives, std::vector<const Column*>& filled) {
  for (const Column& column : columns) {
    const std::string name = column_name(column, objectives);
    bool found = false;
    // Fields are matched by name, so the columns may stand in another order than the array's. A
    // field that matches no column keeps its null entry and is skipped in every row.
    for (std::size_t f = 0; f < header.size(); ++f) {
      if (header[f] == name) {
        filled[f] = &column;
        found = true;
      }
    }
    // A later column may be missing: an older table then parses, and the record keeps its initial
    // value for that member.
    if (!found && column.since_format == 1) return name;
  }
  return {};
}

// Records are a few hundred bytes; runs.csv of the largest plan some megabytes.
constexpr std::int64_t max_record_bytes = std::int64_t{1} << 20;

// The rest of the line of `text` that begins at `at` with `start`, without its line end.
std::string_view line_after(std::string_view text, std::size_t at, std::string_view start) {
  // `start` begins with the '\n' that ends the line before, so its length covers that line end as
  // well as the key and its comma.
  const std::string_view rest = text.substr(at + start.size());
  // When no line end follows, find gives npos and substr takes all that is left.
  return without_carriage_return(rest.substr(0, rest.find('\n')));
}

// Reads a file as run_record_text writes it, working from the end: the problems line is cut off
// first, then the timed counts, and what remains must be a table of one row. Cutting at the counts
// first would throw away the problems line behind them. Any doubt about the content gives no
// record at all, never a partial one.
std::optional<RunRecord> read_record_file(const std::string& path) {
  std::string text;
  if (!read_whole_file(path, max_record_bytes, text).empty()) return std::nullopt;
  std::vector<RunTableProblem> problems;
  // The problems line and the timed counts' line are not rows of the table.
  const std::size_t problems_line = text.find("\nproblems,");
  int problem_count = 0;
  if (problems_line != std::string::npos) {
    if (!parse_whole(line_after(text, problems_line, "\nproblems,"), problem_count))
      return std::nullopt;
    // The + 1 keeps the row's own line end; without it parse_run_table would call the row
    // truncated and leave it out.
    text.resize(problems_line + 1);
  }
  const std::size_t counts_line = text.find("\ntimed_counts,");
  std::vector<int> counts;
  if (counts_line != std::string::npos) {
    for (const std::string_view field :
         split(line_after(text, counts_line, "\ntimed_counts,"), ' ')) {
      // emplace_back adds a zero and returns a reference to it, which the parse then fills.
      if (!parse_whole(field, counts.emplace_back())) return std::nullopt;
    }
    text.resize(counts_line + 1);
  }
  std::vector<RunRecord> rows = parse_run_table(text, problems);
  if (!problems.empty() || rows.size() != 1) return std::nullopt;
  rows[0].problems = problem_count;
  rows[0].timed_counts = std::move(counts);
  return rows[0];
}

}  // namespace

// Size and checksum come from the contents in memory, not from the disk, so check_run_files can
// later tell whether the file still holds what the run produced.
RunFile run_file_of(std::string name, std::string_view contents) {
  return {std::move(name), static_cast<std::int64_t>(contents.size()), text_hash_hex(contents)};
}

// Returns an empty text when all files agree with the record, else a message on the first that
// does not, in the order front, schedules, snapshots.
std::string check_run_files(const std::string& results, const RunRecord& record, FileCheck check) {
  // Records of format 1 have no columns for sizes and checksums, so there is nothing to compare
  // and only the front's presence can be tested.
  if (record.format < 2) {
    const std::string front = in_folder(results, record.front.name);
    std::error_code error;
    return std::filesystem::is_regular_file(front, error) ? "" : front + ": missing";
  }
  for (const RunFile* file : {&record.front, &record.schedules, &record.snapshots}) {
    // An empty name says the run wrote no such file.
    if (file->name.empty()) continue;
    const std::string path = in_folder(results, file->name);
    std::string text;
    std::int64_t size = 0;
    // Both calls return a problem text, empty on success. Only the checksum mode reads the
    // contents; the other asks for the size, so a change that keeps the length passes it.
    if (const std::string problem = check == FileCheck::checksums
                                        ? read_whole_file(path, max_result_file_bytes, text)
                                        : regular_file_size(path, size);
        !problem.empty()) {
      return path + ": " + problem;
    }
    if (check == FileCheck::checksums) size = static_cast<std::int64_t>(text.size());
    if (size != file->bytes) {
      return path + ": " + std::to_string(size) + " bytes, the run's record says " +
             std::to_string(file->bytes) + "; it is not the file the run wrote";
    }
    if (check == FileCheck::checksums && text_hash_hex(text) != file->checksum) {
      return path +
             ": its checksum is not the one the run's record holds; it is not the file the "
             "run wrote";
    }
  }
  return {};
}

// Must name the columns in the order in which run_table_row writes them, since parse_run_table
// assumes that order when it meets exactly this header.
std::string run_table_header(const ObjectivePair& objectives) {
  std::string header;
  for (const Column& column : columns) {
    if (!header.empty()) header += ',';
    header += column_name(column, objectives);
  }
  header += '\n';
  return header;
}

std::string run_table_row(const RunRecord& record) {
  std::string row;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) row += ',';
    // Fields are written without quotes, so a comma inside a value would shift the fields after
    // it; the readers of text columns refuse such values.
    row += columns[c].write(record);
  }
  return row + "\n";
}

// The header and one row, then up to two lines that are not rows, such as "timed_counts,100 200"
// and "problems,3". Each is written only when it has something to say, and its absence reads back
// as no counts or zero problems. read_record_file relies on the problems line being last.
std::string run_record_text(const RunRecord& record) {
  std::string text = run_table_header(record.objectives) + run_table_row(record);
  if (!record.timed_counts.empty()) {
    text += "timed_counts,";
    for (std::size_t c = 0; c < record.timed_counts.size(); ++c) {
      if (c > 0) text += ' ';
      text += std::to_string(record.timed_counts[c]);
    }
    text += '\n';
  }
  if (record.problems > 0) text += "problems," + std::to_string(record.problems) + "\n";
  return text;
}

// A table has one header, so the records must share the first one's objectives: a row holds only
// the best values and not what they measure. Without records the result is the header of the
// default pair alone.
std::string run_table_text(const std::vector<RunRecord>& records) {
  std::string text =
      run_table_header(records.empty() ? default_objectives : records.front().objectives);
  for (const RunRecord& record : records) text += run_table_row(record);
  return text;
}

// A fault in the header ends the parse with no rows, while a fault in a row leaves out that row
// and goes on. A caller therefore has to look at `problems` to know whether the rows are all
// there. Line numbers start at 1 with the header.
std::vector<RunRecord> parse_run_table(std::string_view text,
                                       std::vector<RunTableProblem>& problems) {
  // A byte order mark would otherwise become part of the first column's name, and "run" would not
  // be found.
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  std::vector<std::string_view> lines = split(text, '\n');
  // Text that ends in '\n' leaves an empty piece after the split, which is dropped; text that does
  // not has a last line that may have been cut short.
  const bool complete = !text.empty() && text.back() == '\n';
  if (complete) lines.pop_back();
  std::vector<RunRecord> rows;
  if (lines.empty() || without_carriage_return(lines.front()).empty()) {
    problems.push_back({1, "no header line"});
    return rows;
  }
  const std::vector<std::string_view> header = split(without_carriage_return(lines.front()), ',');
  // The pair: the objectives of the best_<objective> columns, in order.
  // A header that names fewer is missing the default pair's, which the check below says.
  ObjectivePair named{};
  int count = 0;
  for (const std::string_view field : header) {
    const std::optional<Objective> objective = best_objective(field);
    // Only the first two are stored, but all are counted, so that the message below can give the
    // true number.
    if (objective && count < 2) named[count] = *objective;
    count += objective ? 1 : 0;
  }
  if (count > 2 || (count == 2 && named[0] == named[1])) {
    problems.push_back({1, "expected two columns best_<objective> of different objectives, found " +
                               std::to_string(count)});
    return rows;
  }
  const ObjectivePair objectives = count == 2 ? named : default_objectives;
  // For each field of a row, the column it fills, or null for a column of a later format.
  std::vector<const Column*> filled(header.size(), nullptr);
  // The default pair's header is made once: most tables are of it.
  static const std::string default_header = run_table_header();
  const std::string written_header =
      objectives == default_objectives ? default_header : run_table_header(objectives);
  // An equal header also means as many fields as there are columns, which keeps the loop below
  // inside `filled`. The '\n' is added because run_table_header ends with one.
  if (written_header == std::string(without_carriage_return(lines.front())) + "\n") {
    // The header this format writes, as every record has it: the columns in order.
    for (std::size_t c = 0; c < columns.size(); ++c) filled[c] = &columns[c];
  } else if (const std::string missing = find_columns(header, objectives, filled);
             !missing.empty()) {
    problems.push_back({1, "no column '" + missing + "'"});
    return rows;
  }
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const int line = static_cast<int>(l + 1);
    // A cut row can look valid, for instance when its last number 123 was written only as far as
    // 12, so it is left out without trying to parse it.
    if (l + 1 == lines.size() && !complete) {
      problems.push_back({line, "truncated (no line end), row left out"});
      continue;
    }
    const std::vector<std::string_view> fields = split(without_carriage_return(lines[l]), ',');
    if (fields.size() != header.size()) {
      problems.push_back({line, "expected " + std::to_string(header.size()) + " fields, found " +
                                    std::to_string(fields.size())});
      continue;
    }
    RunRecord record;
    // A table without a record_format column leaves this at 1, and check_run_files then asks only
    // for the front's presence. Where the column exists, its reader overwrites the value.
    record.format = 1;
    record.line = line;
    record.objectives = objectives;
    std::size_t bad = 0;
    // Stops at the first field its column refuses; fields without a column count as accepted.
    // Reaching the end means the whole row was read.
    while (bad < fields.size() &&
           (filled[bad] == nullptr || filled[bad]->read(fields[bad], record))) {
      ++bad;
    }
    if (bad < fields.size()) {
      // filled[bad] cannot be null here, because the loop passes over fields without a column.
      problems.push_back(
          {line, std::string("'") + std::string(fields[bad]) + "' is not a value of column '" +
                     column_name(*filled[bad], objectives) + "'" +
                     (filled[bad]->takes.empty() ? std::string()
                                                 : " (" + std::string(filled[bad]->takes) + ")") +
                     "; the row is left out"});
      continue;
    }
    rows.push_back(std::move(record));
  }
  return rows;
}

// A record under the front's name decides the matter: if it is damaged or belongs to another
// front, the run counts as missing with a message, and the numbered file is not tried. When
// neither place has a matching record, both the record and the message are empty.
RecordLookup read_run_record(const std::string& results, const std::string& front, int number) {
  const std::string path = record_path(results, front);
  std::error_code error;
  // symlink_status looks at the entry itself, so a link that points nowhere still counts as
  // present and is reported instead of passing for a run without a record.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
    std::optional<RunRecord> record = read_record_file(path);
    // The path lacks the front's folder and extension, so another front can lead to the same file;
    // the name inside the record settles whose it is.
    if (!record || record->front.name != front) {
      return {std::nullopt,
              path + ": not a whole run record of " + front + "; the run counts as missing"};
    }
    return {std::move(record), {}};
  }
  // Folders of the earlier format keep records by run number.
  std::optional<RunRecord> record = read_record_file(numbered_record_path(results, number));
  // A run number can mean another run once the plan has changed, so both the front and the number
  // must agree. A mismatch here is silent.
  if (record && record->front.name == front && record->run == number)
    return {std::move(record), {}};
  return {};
}

// The path is made from the record's own front name, the same key read_run_record searches by, so
// that name must be set before the call.
bool write_run_record(const std::string& results, const RunRecord& record) {
  return write_file_or_report(record_path(results, record.front.name), run_record_text(record),
                              Replacing::the_name);
}

}  // namespace karvo

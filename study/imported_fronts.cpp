#include "study/imported_fronts.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "core/safe_name.hpp"
#include "study/point_sets.hpp"

namespace karvo {

namespace {

std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > max_point_set_number) {
    return std::nullopt;
  }
  return value;
}

// Keeps the runs in order of instance and replication, each once.
class RunCollector {
 public:
  explicit RunCollector(std::vector<ImportedRun>& runs) : runs_(runs) {}

  bool add(const std::filesystem::path& place, ImportedRun run) {
    const auto [earlier, added] = seen_.try_emplace({run.instance, run.replication}, run.file);
    if (!added) {
      report_problem(place.string(), "replication " + std::to_string(run.replication) + " of '" +
                                         run.instance + "' again (given by " + earlier->second +
                                         ")");
      return false;
    }
    runs_.push_back(std::move(run));
    return true;
  }

 private:
  std::vector<ImportedRun>& runs_;
  std::map<std::pair<std::string, int>, std::string> seen_;
};

bool read_listed(const std::filesystem::path& directory, std::vector<ImportedRun>& runs) {
  const std::filesystem::path listing = directory / front_listing_name;
  const std::optional<std::string> text = read_file_or_report(listing.string());
  if (!text) return false;
  std::vector<ListedFront> listed;
  if (const std::string problem = parse_front_listing(*text, listed); !problem.empty()) {
    report_problem(listing.string(), problem);
    return false;
  }
  RunCollector collector(runs);
  std::map<std::string, std::optional<std::vector<PointSet>>> files;
  bool sound = true;
  for (const ListedFront& front : listed) {
    const std::filesystem::path path = directory / front.file;
    auto [cached, added] = files.try_emplace(front.file);
    if (added) cached->second = read_point_set_file(path);
    if (!cached->second) {
      sound = false;
      continue;
    }
    const std::vector<PointSet>& sets = *cached->second;
    const auto set = std::find_if(sets.begin(), sets.end(), [&](const PointSet& s) {
      return s.set == 0 || s.set == front.replication;
    });
    const std::string place = listing.string() + ": line " + std::to_string(front.line);
    if (set == sets.end()) {
      report_problem(listing.string(), "line " + std::to_string(front.line) + ": " + front.file +
                                           " holds no set " + std::to_string(front.replication));
      sound = false;
      continue;
    }
    sound &= collector.add(place, {front.instance, front.replication, front.file, set->points});
  }
  return sound;
}

bool read_named(const std::filesystem::path& directory, std::vector<ImportedRun>& runs) {
  std::error_code error;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->is_directory(error)) continue;
    names.push_back(entry->path().filename().string());
  }
  if (error) {
    report_problem(directory.string(), "cannot read the directory: " + error.message());
    return false;
  }
  std::sort(names.begin(), names.end());
  RunCollector collector(runs);
  bool sound = true;
  for (const std::string& name : names) {
    const std::filesystem::path path = directory / name;
    const std::optional<FrontFileName> parsed = parse_front_file_name(name);
    if (!parsed) {
      report_problem(path.string(),
                     "not named <instance>_R<replication>.<extension> or <instance>.<extension>, "
                     "the instance of " +
                         std::string(safe_name_rule));
      sound = false;
      continue;
    }
    const std::optional<std::vector<PointSet>> sets = read_point_set_file(path);
    if (!sets) {
      sound = false;
      continue;
    }
    if (parsed->replication && sets->front().set != 0) {
      report_problem(path.string(), "a front named for one replication holds numbered sets");
      sound = false;
      continue;
    }
    for (const PointSet& set : *sets) {
      const int replication = parsed->replication.value_or(set.set == 0 ? 1 : set.set);
      sound &= collector.add(path, {parsed->instance, replication, name, set.points});
    }
  }
  if (names.empty()) {
    report_problem(directory.string(), "holds no front file");
    sound = false;
  }
  return sound;
}

}  // namespace

std::optional<FrontFileName> parse_front_file_name(std::string_view file_name) {
  if (file_name.empty() || file_name.front() == '.') return std::nullopt;
  const std::size_t dot = file_name.rfind('.');
  const std::string_view stem = file_name.substr(0, dot);
  FrontFileName parsed;
  const std::size_t mark = stem.rfind("_R");
  if (mark != std::string_view::npos && mark > 0) {
    if (const std::optional<int> replication = whole_number(stem.substr(mark + 2));
        replication && stem[mark + 2] != '0') {
      if (!is_safe_name(stem.substr(0, mark))) return std::nullopt;
      parsed.instance = std::string(stem.substr(0, mark));
      parsed.replication = replication;
      return parsed;
    }
  }
  if (!is_safe_name(stem)) return std::nullopt;
  parsed.instance = std::string(stem);
  return parsed;
}

std::string parse_front_listing(std::string_view text, std::vector<ListedFront>& fronts) {
  fronts.clear();
  CsvTable table;
  if (std::string problem = parse_csv_table(text, table); !problem.empty()) return problem;
  std::size_t columns[3] = {};
  const char* names[3] = {"instance", "replication", "file"};
  for (std::size_t c = 0; c < 3; ++c) {
    const std::optional<std::size_t> column = table.column(names[c]);
    if (!column) return "line 1: no column '" + std::string(names[c]) + "'";
    columns[c] = *column;
  }
  for (const CsvRow& row : table.rows) {
    const std::string at = "line " + std::to_string(row.line) + ": ";
    ListedFront front;
    front.line = row.line;
    front.instance = row.fields[columns[0]];
    front.file = row.fields[columns[2]];
    if (!is_safe_name(front.instance)) {
      return at + "instance '" + printable(front.instance.substr(0, 70)) + "' is not " +
             std::string(safe_name_rule);
    }
    if (front.file.empty()) return at + "no file";
    const std::optional<int> replication = whole_number(row.fields[columns[1]]);
    if (!replication) {
      return at + "replication '" + printable(row.fields[columns[1]].substr(0, 40)) +
             "' is not a whole number from 1 to " + std::to_string(max_point_set_number);
    }
    front.replication = *replication;
    fronts.push_back(std::move(front));
  }
  return {};
}

bool read_imported_fronts(const std::filesystem::path& directory, std::vector<ImportedRun>& runs) {
  runs.clear();
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    report_problem(directory.string(), "--fronts: not a directory");
    return false;
  }
  if (std::filesystem::exists(directory / front_listing_name, error)) {
    return read_listed(directory, runs);
  }
  return read_named(directory, runs);
}

}  // namespace karvo

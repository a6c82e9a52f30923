/*
 * Turns a folder of fronts into runs, each with an instance, a replication and its points.
 * read_imported_fronts empties the caller's list, then follows the rows of a listing if the folder
 * has one, or else the files, whose names give instance and replication. Both paths check the
 * instance against the study's, read the point sets and hand each run to a RunCollector, which
 * refuses repeats. A bad row or file is reported and the loop goes on, so one pass can show
 * several problems; the result is then false, though the list may already hold other runs.
 */
#include "study/imported_fronts.hpp"

#include <fnmatch.h>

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

// A whole number from 1 to max_point_set_number, without a sign or a leading 0.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "01" as 1, hence the test for a leading 0. It also takes a minus sign, which
  // value < 1 refuses, and it stops at the x of "12x", which the comparison with the end refuses.
  // Too many digits for an int come back as an error.
  if (text.empty() || text.front() == '0' || error != std::errc() ||
      end != text.data() + text.size() || value < 1 || value > max_point_set_number) {
    return std::nullopt;
  }
  return value;
}

std::string replication_rule() {
  return "a whole number from 1 to " + std::to_string(max_point_set_number) +
         " without a leading 0";
}

// "ta001, ta002, ..." (the first ten).
std::string names_text(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < 10; ++i) text += (i > 0 ? ", " : "") + names[i];
  if (names.size() > 10) text += ", ... (" + std::to_string(names.size()) + " in all)";
  return text;
}

// Whether `instance` may be imported; otherwise one line on `file`, `at` and `hint` around it.
bool is_study_instance(const ImportRules& rules, const std::string& file, const std::string& at,
                       const std::string& instance, const std::string& hint) {
  // An empty list of instances accepts any name, so the hint is used only when the list has
  // entries.
  if (rules.instances.empty() || std::find(rules.instances.begin(), rules.instances.end(),
                                           instance) != rules.instances.end()) {
    return true;
  }
  report_problem(file, at + "instance '" + instance + "' is not one of the study's (" +
                           names_text(rules.instances) + ")" + hint);
  return false;
}

// Keeps the runs in order of instance and replication, each once; a run without a point is left
// out, as a run of a results folder is.
class RunCollector {
 public:
  explicit RunCollector(std::vector<ImportedRun>& runs) : runs_(runs) {}

  bool add(const std::string& place, ImportedRun run) {
    // The key is entered before the points are looked at, so a run without a point still takes its
    // replication, and a later run of the same key is refused. The file name is copied here, which
    // leaves `run` whole for the move below.
    const auto [earlier, added] = seen_.try_emplace({run.instance, run.replication}, run.file);
    if (!added) {
      report_problem(place, "replication " + std::to_string(run.replication) + " of '" +
                                run.instance + "' again (given by " + earlier->second + ")");
      return false;
    }
    if (run.points.empty()) {
      report_problem(place, "replication " + std::to_string(run.replication) + " of '" +
                                run.instance +
                                "' holds no point; a run without a point is left out of every "
                                "indicator");
      // True, since a run without a point is reported but does not make the import fail.
      return true;
    }
    runs_.push_back(std::move(run));
    return true;
  }

 private:
  // The caller's vector, which must outlive the collector.
  std::vector<ImportedRun>& runs_;
  // The file that first gave each instance and replication, for the message about a repeat.
  std::map<std::pair<std::string, int>, std::string> seen_;
};

bool read_listed(const std::filesystem::path& directory, const ImportRules& rules,
                 std::vector<ImportedRun>& runs) {
  const std::filesystem::path listing = directory / front_listing_name;
  const std::optional<std::string> text = read_file_or_report(listing.string());
  if (!text) return false;
  std::vector<ListedFront> listed;
  if (const std::string problem = parse_front_listing(*text, listed); !problem.empty()) {
    report_problem(listing.string(), problem);
    return false;
  }
  RunCollector collector(runs);
  // Each file is read once, however many rows list it. A failed read stays here as an empty
  // optional, so later rows of that file fail too without a second read.
  std::map<std::string, std::optional<std::vector<PointSet>>> files;
  std::map<std::string, int> one_set_listed;  // a file of one set, by the line that lists it
  bool sound = true;
  for (const ListedFront& front : listed) {
    const std::string place = listing.string() + ": line " + std::to_string(front.line);
    const std::string at = "line " + std::to_string(front.line) + ": ";
    if (!is_study_instance(rules, listing.string(), at, front.instance, "")) {
      sound = false;
      continue;
    }
    auto [cached, added] = files.try_emplace(front.file);
    if (added) cached->second = read_point_set_file(directory / front.file);
    if (!cached->second) {
      sound = false;
      continue;
    }
    const std::vector<PointSet>& sets = *cached->second;
    if (sets.size() == 1 && sets.front().set == 0) {
      // One set is one run, whatever replication a row gives it.
      const auto [first, first_time] = one_set_listed.try_emplace(front.file, front.line);
      if (!first_time) {
        report_problem(listing.string(), at + front.file + " holds one set, which line " +
                                             std::to_string(first->second) +
                                             " lists already: one run is counted once");
        sound = false;
        continue;
      }
    }
    // A set numbered 0 answers to whatever replication the row gives; any other set must carry the
    // row's number.
    const auto set = std::find_if(sets.begin(), sets.end(), [&](const PointSet& s) {
      return s.set == 0 || s.set == front.replication;
    });
    if (set == sets.end()) {
      report_problem(listing.string(),
                     at + front.file + " holds no set " + std::to_string(front.replication));
      sound = false;
      continue;
    }
    // The points are copied out of the cached sets, because a later row may need the same file.
    // `&=` always calls add, even once `sound` is false.
    sound &= collector.add(place, {front.instance, front.replication, front.file, set->points});
  }
  return sound;
}

bool read_named(const std::filesystem::path& directory, const ImportRules& rules,
                std::vector<ImportedRun>& runs) {
  std::error_code error;
  std::vector<std::string> names;
  // The overloads taking an error code do not throw; a failure to open or advance ends the loop
  // and is reported after it.
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->is_directory(error)) continue;
    names.push_back(entry->path().filename().string());
  }
  if (error) {
    report_problem(directory.string(), "cannot read the directory: " + error.message());
    return false;
  }
  // A directory is listed in no fixed order; sorting makes runs, messages and the choice of which
  // repeat is refused the same each time. The order is by character, so ta001_R10.dat comes before
  // ta001_R2.dat.
  std::sort(names.begin(), names.end());
  RunCollector collector(runs);
  bool sound = true;
  bool any = false;
  for (const std::string& name : names) {
    const std::string path = (directory / name).string();
    // A file passed over leaves the result as it is. It is reported only without a glob; files a
    // glob does not match are skipped silently.
    if (!is_front_file(name, rules.pattern)) {
      if (rules.pattern.empty()) {
        report_problem(path,
                       "not a front file (*.dat, *.txt; --fronts LABEL=DIR/PATTERN reads "
                       "others); passed over");
      }
      continue;
    }
    // Set before the name is checked, so a folder whose front files are all badly named is not
    // also reported as holding none.
    any = true;
    const FrontFileName parsed = parse_front_file_name(name);
    if (!parsed.problem.empty()) {
      report_problem(path, parsed.problem);
      sound = false;
      continue;
    }
    // A glob can match a name without a dot; rfind then gives npos, on which substr would throw,
    // and the minimum turns it into an empty extension.
    const std::string extension = name.substr(std::min(name.rfind('.'), name.size()));
    const std::string expected = rules.instances.empty() ? "" : rules.instances.front();
    if (!is_study_instance(rules, path, "", parsed.instance,
                           "; name a front <instance>_R<replication>" + extension + ", as " +
                               expected + "_R1" + extension)) {
      sound = false;
      continue;
    }
    const std::optional<std::vector<PointSet>> sets = read_point_set_file(path);
    if (!sets) {
      sound = false;
      continue;
    }
    // Numbered sets bring replications of their own, which would compete with the one in the name.
    if (parsed.replication && sets->front().set != 0) {
      report_problem(path, "a front named for one replication holds " +
                               std::to_string(sets->size()) + " sets");
      sound = false;
      continue;
    }
    for (const PointSet& set : *sets) {
      // ta001_R3.dat gives replication 3; sets 1 and 2 of ta001.dat give 1 and 2; a set 0 in
      // ta001.dat gives 1. That last run therefore clashes with ta001_R1.dat, and the collector
      // refuses whichever comes second.
      const int replication = parsed.replication.value_or(set.set == 0 ? 1 : set.set);
      sound &= collector.add(path, {parsed.instance, replication, name, set.points});
    }
  }
  if (!any) {
    report_problem(directory.string(), "holds no front file");
    sound = false;
  }
  return sound;
}

}  // namespace

FrontFileName parse_front_file_name(std::string_view file_name) {
  FrontFileName parsed;
  const std::string rule = std::string(safe_name_rule);
  if (file_name.empty() || file_name.front() == '.') {
    parsed.problem = "not named <instance>_R<replication>.<extension> or <instance>.<extension>";
    return parsed;
  }
  // Only the last extension is cut; without a dot the whole name is the stem.
  const std::string_view stem = file_name.substr(0, file_name.rfind('.'));
  std::string_view instance = stem;
  const std::size_t mark = stem.rfind("_R");
  // The last "_R" counts, so x_R1_R2.dat is replication 2 of x_R1. At least one character must
  // follow it, because all_of is true of an empty range and "ta001_R" would otherwise pass as a
  // replication.
  if (mark != std::string_view::npos && mark > 0 && mark + 2 < stem.size() &&
      std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(mark + 2), stem.end(),
                  [](char c) { return c >= '0' && c <= '9'; })) {
    const std::string_view digits = stem.substr(mark + 2);
    parsed.replication = whole_number(digits);
    if (!parsed.replication) {
      parsed.problem =
          "replication '" + std::string(digits) + "' of the name is not " + replication_rule();
      return parsed;
    }
    instance = stem.substr(0, mark);
  }
  if (!is_safe_name(instance)) {
    parsed.problem =
        "not named <instance>_R<replication>.<extension> or <instance>.<extension>, "
        "the instance of " +
        rule;
    // A result with a problem carries neither instance nor replication.
    parsed.replication.reset();
    return parsed;
  }
  parsed.instance = std::string(instance);
  return parsed;
}

bool is_front_file(std::string_view file_name, std::string_view pattern) {
  // Tested first, so that even a glob matching the listing's name does not make it a front.
  if (file_name == front_listing_name) return false;
  if (!pattern.empty()) {
    // fnmatch needs terminated strings, hence the copies, and returns 0 for a match. With
    // FNM_PERIOD a leading dot must be matched by a dot in the pattern, so "*" leaves hidden files
    // out.
    return fnmatch(std::string(pattern).c_str(), std::string(file_name).c_str(), FNM_PERIOD) == 0;
  }
  return std::any_of(std::begin(front_extensions), std::end(front_extensions),
                     [&](std::string_view extension) {
                       return file_name.size() > extension.size() && file_name.ends_with(extension);
                     });
}

// Stops at the first problem, with the rows before it already in `fronts`; use them only after an
// empty return.
std::string parse_front_listing(std::string_view text, std::vector<ListedFront>& fronts) {
  fronts.clear();
  CsvTable table;
  if (std::string problem = parse_csv_table(text, table); !problem.empty()) return problem;
  std::size_t columns[3] = {};
  const char* names[3] = {"instance", "replication", "file"};
  for (std::size_t c = 0; c < 3; ++c) {
    // Columns are found by name, so their order in the header does not matter.
    const std::optional<std::size_t> column = table.column(names[c]);
    if (!column) return "line 1: no column '" + std::string(names[c]) + "'";
    columns[c] = *column;
  }
  if (table.rows.empty()) return "line 1: a header and no row: the listing names no run";
  for (const CsvRow& row : table.rows) {
    const std::string at = "line " + std::to_string(row.line) + ": ";
    ListedFront front;
    front.line = row.line;
    front.instance = row.fields[columns[0]];
    front.file = row.fields[columns[2]];
    if (!is_safe_name(front.instance)) {
      // The text is cut and made printable because it comes straight from the listing and goes
      // into a one-line message.
      return at + "instance '" + printable(front.instance.substr(0, 70)) + "' is not " +
             std::string(safe_name_rule);
    }
    if (front.file.empty()) return at + "no file";
    const std::optional<int> replication = whole_number(row.fields[columns[1]]);
    if (!replication) {
      return at + "replication '" + printable(row.fields[columns[1]].substr(0, 40)) + "' is not " +
             replication_rule();
    }
    front.replication = *replication;
    fronts.push_back(std::move(front));
  }
  return {};
}

bool read_imported_fronts(const std::filesystem::path& directory, const ImportRules& rules,
                          std::vector<ImportedRun>& runs) {
  runs.clear();
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    report_problem(directory.string(), "--fronts: not a directory");
    return false;
  }
  // A listing takes precedence: the folder is then not scanned, and files it does not list go
  // unmentioned.
  if (std::filesystem::exists(directory / front_listing_name, error)) {
    return read_listed(directory, rules, runs);
  }
  return read_named(directory, rules, runs);
}

}  // namespace karvo

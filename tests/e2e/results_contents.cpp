/*
 * Loads a results folder into a map from relative path to text, so that two folders compare with
 * one map equality, and alters one run's schedules on disk. Values that differ between equal
 * sweeps are masked or cut in the map alone. The forging step rewrites the schedules and both
 * tables that hold their checksum.
 */
#include "tests/e2e/results_contents.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

#include "core/text_hash.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;

namespace e2e {

namespace {

// A manifest or run record with the column of wall_seconds, named by the header, blanked.
std::string without_seconds(const std::string& text) {
  std::istringstream lines(text);
  std::string blanked;
  std::size_t seconds = 0;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    // The header sets the column for the rows after it, so it must come first.
    if (fields[0] == "run") {
      seconds = std::find(fields.begin(), fields.end(), "wall_seconds") - fields.begin();
    } else if (seconds < fields.size()) {
      fields[seconds].assign(1, '-');
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) blanked += ',';
      blanked += fields[i];
    }
    blanked += '\n';
  }
  return blanked;
}

}  // namespace

std::map<std::string, std::string> results_of(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), folder).string();
    if (name == ".lock") continue;
    std::string text = read_text_file(entry.path());
    if (name == "plan.hash") text.assign(1, '-');
    if (name == "plan.toml") {
      const std::size_t start = text.find("\nresults = ");
      // Cuts the whole line: start is the newline before it, so the length also takes in the
      // line's own newline.
      if (start != std::string::npos) text.erase(start + 1, text.find('\n', start + 1) - start);
    }
    if (name == "runs.csv" || name.rfind("records/", 0) == 0) text = without_seconds(text);
    files[name] = text;
  }
  return files;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

void forge_first_schedule(const fs::path& folder, const std::string& run) {
  const fs::path file = folder / (run + ".schedules");
  const std::string before = read_text_file(file);
  // The jobs follow the second tab: in "a\tb\t3 1 2\n" jobs is 4, end is 9, and the list becomes
  // "2 1 3".
  const std::size_t jobs = before.find('\t', before.find('\t') + 1) + 1;
  const std::size_t end = before.find('\n');
  std::vector<std::string> order;
  for (std::size_t at = jobs; at < end;) {
    // No space follows the line's last job, so min ends it at the newline.
    const std::size_t space = std::min(before.find(' ', at), end);
    order.push_back(before.substr(at, space - at));
    at = space + 1;
  }
  std::string reversed;
  for (auto job = order.rbegin(); job != order.rend(); ++job) {
    reversed += (reversed.empty() ? "" : " ") + *job;
  }
  const std::string after = before.substr(0, jobs) + reversed + before.substr(end);
  write_text_file(file, after);
  const std::string old_sum = text_hash_hex(before);
  for (const fs::path& table : {folder / "runs.csv", folder / "records" / (run + ".csv")}) {
    std::string text = read_text_file(table);
    // The old checksum must be in both tables: replace throws std::out_of_range when find gives
    // npos.
    text.replace(text.find(old_sum), old_sum.size(), text_hash_hex(after));
    write_text_file(table, text);
  }
}

}  // namespace e2e

}  // namespace karvo

#include "tests/e2e/results_contents.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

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
      if (start != std::string::npos) text.erase(start + 1, text.find('\n', start + 1) - start);
    }
    if (name == "runs.csv" || name.rfind("records/", 0) == 0) text = without_seconds(text);
    files[name] = text;
  }
  return files;
}

}  // namespace e2e

}  // namespace karvo

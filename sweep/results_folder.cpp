#include "sweep/results_folder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/atomic_file.hpp"
#include "core/input_file.hpp"
#include "core/text_hash.hpp"

namespace karvo {

namespace {

// "section.key" -> value for every "key = value" line of an effective plan. Instances are
// numbered in their order ("instance.2.name").
std::vector<std::pair<std::string, std::string>> plan_values(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> values;
  std::istringstream lines(text);
  std::string section;
  int instance = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line == "[[instance]]") {
      section = "instance." + std::to_string(++instance);
      continue;
    }
    if (line.front() == '[') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos) continue;
    values.emplace_back(section + "." + line.substr(0, equals), line.substr(equals + 3));
  }
  return values;
}

// A plan and its hash are a few kilobytes.
constexpr std::int64_t max_recorded_bytes = std::int64_t{64} << 20;

}  // namespace

std::string describe_plan_change(const std::string& recorded, const std::string& effective) {
  const auto before = plan_values(recorded);
  const auto after = plan_values(effective);
  std::map<std::string, std::string> old_values(before.begin(), before.end());
  std::map<std::string, std::string> new_values(after.begin(), after.end());
  std::string changes;
  const auto add = [&](const std::string& change) {
    changes += (changes.empty() ? "" : "; ") + change;
  };
  for (const auto& [key, value] : after) {
    const auto old = old_values.find(key);
    if (old == old_values.end()) {
      add(key + ": (none) -> " + value);
    } else if (old->second != value) {
      add(key + ": " + old->second + " -> " + value);
    }
  }
  for (const auto& [key, value] : before) {
    if (!new_values.contains(key)) add(key + ": " + value + " -> (none)");
  }
  if (changes.empty() && recorded != effective) changes = "the recorded plan differs in form";
  return changes;
}

std::string prepare_results_folder(const SweepPlan& plan) {
  namespace fs = std::filesystem;
  const fs::path results = plan.results;
  std::error_code error;
  std::vector<fs::path> folders{results, results / "records"};
  if (plan.fronts == FrontNaming::legacy) folders.push_back(results / "ParetoFront");
  if (plan.algorithm.time_log) folders.push_back(results / "TimeLOG");
  if (!plan.snapshots.empty()) folders.push_back(results / "snapshots");
  for (const fs::path& folder : folders) {
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
      return folder.string() +
             ": cannot create the folder: " + (error ? error.message() : "not a directory");
    }
  }
  const std::string effective = effective_plan_text(plan);
  const fs::path recorded_path = results / "plan.toml";
  if (fs::exists(recorded_path)) {
    std::string recorded;
    if (const std::string problem =
            read_whole_file(recorded_path.string(), max_recorded_bytes, recorded);
        !problem.empty()) {
      return recorded_path.string() + ": " + problem;
    }
    if (recorded != effective) {
      return recorded_path.string() + ": the results folder holds the results of another plan (" +
             describe_plan_change(recorded, effective) +
             "); use another results folder, or remove this one";
    }
  }
  // The hash first: a sweep killed between the two files leaves a folder that records no plan,
  // or the plan and its hash.
  const std::string hash = text_hash_hex(effective) + "\n";
  for (const auto& [file, text] :
       {std::pair{results / "plan.hash", hash}, std::pair{recorded_path, effective}}) {
    std::string recorded;
    if (read_whole_file(file.string(), max_recorded_bytes, recorded).empty() && recorded == text) {
      continue;
    }
    const std::string problem = write_file_atomically(file.string(), text);
    if (!problem.empty()) return file.string() + ": " + problem;
  }
  return {};
}

ResultsLock::ResultsLock(const std::string& results, bool shared, std::string& problem) {
  const std::string path = results + "/.lock";
  descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor_ < 0) {
    problem = path + ": cannot open the lock: " + std::strerror(errno);
    return;
  }
  if (::flock(descriptor_, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    problem = errno == EWOULDBLOCK
                  ? path + ": another karvo_sweep is working on this results folder"
                  : path + ": cannot take the lock: " + std::strerror(errno);
    ::close(descriptor_);
    descriptor_ = -1;
  }
}

ResultsLock::~ResultsLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace karvo

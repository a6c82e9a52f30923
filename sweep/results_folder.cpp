#include "sweep/results_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/atomic_file.hpp"
#include "core/input_file.hpp"
#include "core/text_hash.hpp"
#include "results/recorded_plan.hpp"
#include "results/results_paths.hpp"

namespace karvo {

namespace {

// A recorded plan and its hash are a few kilobytes.
constexpr std::int64_t max_recorded_bytes = std::int64_t{64} << 20;

std::vector<std::filesystem::path> run_folders(const SweepPlan& plan) {
  const std::filesystem::path results = plan.results();
  std::vector<std::filesystem::path> folders{results, records_folder(plan.results())};
  if (plan.plan.fronts == FrontNaming::legacy) folders.push_back(results / legacy_fronts_folder);
  if (plan.algorithm().time_log) folders.push_back(results / time_logs_folder);
  if (!plan.plan.snapshots.empty()) folders.push_back(results / snapshots_folder);
  return folders;
}

// Why the plan recorded at `path` is not `given`'s, or empty when it is.
std::string recorded_plan_problem(const std::string& path, const Plan& given) {
  std::string text;
  if (const std::string problem = read_whole_file(path, max_recorded_bytes, text);
      !problem.empty()) {
    return path + ": " + problem;
  }
  PlanProblems problems(path);
  bool earlier_format = false;
  const Plan recorded = read_recorded_plan(text, problems, earlier_format);
  if (!problems.empty()) {
    return problems.lines().front() + " (the results folder's recorded plan cannot be read)";
  }
  const std::string changes = describe_plan_change(recorded, given);
  if (changes.empty()) return {};
  return path + ": the results folder holds the results of another plan (" + changes +
         "); use another results folder, or remove this one";
}

// The folders a results folder must not be: the root and the user's home, where the sweep would
// mix its files with everything else.
std::string refused_folder_problem(const std::string& results) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(fs::absolute(results, error), error);
  std::vector<fs::path> refused{"/"};
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    refused.push_back(fs::weakly_canonical(home, error));
  }
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    refused.push_back(fs::weakly_canonical(user->pw_dir, error));
  }
  for (const fs::path& place : refused) {
    if (!place.empty() && folder == place) {
      return results + ": a results folder must be a folder of its own, not " +
             (place == "/" ? std::string("the root folder") : "the home folder " + place.string());
    }
  }
  return {};
}

}  // namespace

std::string prepare_results_folder(const SweepPlan& plan) {
  namespace fs = std::filesystem;
  if (std::string problem = refused_folder_problem(plan.results()); !problem.empty()) {
    return problem;
  }
  std::error_code error;
  for (const fs::path& folder : run_folders(plan)) {
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
      return folder.string() +
             ": cannot create the folder: " + (error ? error.message() : "not a directory");
    }
  }
  const Plan recorded = recorded_form(plan);
  const std::string recorded_path = recorded_plan_path(plan.results());
  if (fs::exists(recorded_path)) {
    if (std::string problem = recorded_plan_problem(recorded_path, recorded); !problem.empty()) {
      return problem;
    }
  }
  // The hash first: a sweep killed between the two files leaves a folder that records no plan,
  // or the plan and its hash.
  const std::string text = recorded_plan_text(recorded);
  const std::string hash = text_hash_hex(text) + "\n";
  for (const auto& [file, contents] :
       {std::pair{plan_hash_path(plan.results()), hash}, std::pair{recorded_path, text}}) {
    std::string on_disk;
    if (read_whole_file(file, max_recorded_bytes, on_disk).empty() && on_disk == contents) {
      continue;
    }
    const std::string problem = write_file_atomically(file, contents, Replacing::the_name);
    if (!problem.empty()) return file + ": " + problem;
  }
  return {};
}

ResultsLock::ResultsLock(const std::string& results, bool shared, std::string& problem) {
  const std::string path = lock_path(results);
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

void remove_stale_temporaries(const SweepPlan& plan) {
  namespace fs = std::filesystem;
  for (const fs::path& folder : run_folders(plan)) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      if (is_replacing_temporary(entry->path().filename().string())) {
        std::error_code ignored;
        fs::remove(entry->path(), ignored);
      }
    }
  }
}

}  // namespace karvo

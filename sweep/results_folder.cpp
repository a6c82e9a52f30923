/*
 * Keeps a results folder to one plan's results and apart from foreign files. Constructing a
 * ResultsLock refuses unsuitable folders, creates the folder and takes a flock on its lock file,
 * held until destruction. prepare_results_folder compares the given plan with the recorded one,
 * creates the subfolders and records the plan with its hash; a later lock looks for that pair to
 * decide whether the folder's entries need inspecting. Problems travel as text, where an empty
 * string means none.
 */
#include "sweep/results_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>
#include <vector>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "core/text_hash.hpp"
#include "plan/recorded_plan.hpp"
#include "results/results_paths.hpp"

namespace karvo {

namespace {

// A recorded plan is at most as large as a plan.
constexpr std::int64_t max_recorded_bytes = max_plan_bytes;

// The one list of folders that prepare_results_folder creates and remove_stale_temporaries scans,
// so a folder added here is covered by both. The optional ones depend on the plan's settings.
std::vector<std::filesystem::path> run_folders(const SweepPlan& plan) {
  const std::filesystem::path results = plan.results();
  std::vector<std::filesystem::path> folders{results, records_folder(plan.results())};
  if (plan.stated.fronts == FrontNaming::legacy) folders.push_back(results / legacy_fronts_folder);
  if (plan.algorithm().time_log) folders.push_back(results / time_logs_folder);
  if (!plan.stated.snapshots.empty()) folders.push_back(results / snapshots_folder);
  return folders;
}

// The folders a results folder must not be: the root and the user's home, where the sweep would
// mix its files with everything else.
std::string refused_folder_problem(const std::string& results) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Resolving symbolic links and ".." lets the comparison below see through another spelling: with
  // the home /home/u, a results path /home/u/runs/.. is refused too.
  const fs::path folder = fs::weakly_canonical(fs::absolute(results, error), error);
  std::vector<fs::path> refused{"/"};
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    refused.push_back(fs::weakly_canonical(home, error));
  }
  // The user database is asked as well, so the home is still recognised when HOME is unset or
  // points elsewhere.
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    refused.push_back(fs::weakly_canonical(user->pw_dir, error));
  }
  for (const fs::path& place : refused) {
    // An empty path is what a failed resolution returns; it names no place to compare with.
    if (!place.empty() && folder == place) {
      return results + ": a results folder must be a folder of its own, not " +
             (place == "/" ? std::string("the root folder") : "the home folder " + place.string());
    }
  }
  return {};
}

// A folder that records no plan yet holds nothing but what a sweep writes there before its runs,
// so that a sweep never mixes its files with a source tree or other documents (nor does a clean-up
// of the results remove them): else one of the others is named. Legacy fronts are written into
// the two programs' working directory, whose folders (instances/, weights/) the plan reads.
std::string foreign_entry_problem(const SweepPlan& plan) {
  namespace fs = std::filesystem;
  std::error_code error;
  // A folder that does not exist yet has nothing foreign in it, and one with a recorded plan was
  // accepted before.
  if (!fs::is_directory(plan.results(), error) || folder_records_a_plan(plan)) return {};
  std::vector<std::string> foreign;
  for (fs::directory_iterator entry(plan.results(), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // Kept apart from `error`, which the loop condition reads: an entry whose type cannot be
    // determined must not end the listing.
    std::error_code kind;
    // A symbolic link to a directory does not count as a folder, so the legacy exception below
    // does not let it pass.
    const bool folder = entry->is_directory(kind) && !entry->is_symlink(kind);
    if (is_results_folder_entry(name, folder)) continue;
    if (folder && plan.stated.fronts == FrontNaming::legacy) continue;
    foreign.push_back(name);
  }
  if (foreign.empty()) return {};
  // Directory order is unspecified; sorting makes the message name the same entry each time.
  std::sort(foreign.begin(), foreign.end());
  // The first entry is named and the others counted: three foreign entries a, b and c give 'a' and
  // 2 other entries.
  const std::string others = foreign.size() == 1
                                 ? std::string()
                                 : " and " + std::to_string(foreign.size() - 1) +
                                       (foreign.size() == 2 ? " other entry" : " other entries");
  return plan.results() + ": holds '" + foreign.front() + "'" + others +
         " that karvo_sweep did not write: a results folder must be a new folder or one a sweep "
         "made (name another in [experiment] results)";
}

std::string create_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The second test covers a path that exists but is no directory when no error was set.
  if (error || !std::filesystem::is_directory(folder)) {
    return folder.string() +
           ": cannot create the folder: " + (error ? error.message() : "not a directory");
  }
  return {};
}

}  // namespace

ResultsLock::ResultsLock(const SweepPlan& plan, Kind kind, std::chrono::seconds patience,
                         std::string& problem) {
  const std::string& results = plan.results();
  // These checks run before the folder and the lock file are created, so a refused path is left as
  // it was. The constructor returns normally on failure; the caller must look at `problem`.
  problem = refused_folder_problem(results);
  if (problem.empty()) problem = foreign_entry_problem(plan);
  if (problem.empty()) problem = create_folder(results);
  if (!problem.empty()) return;
  const std::string path = lock_path(results);
  // O_NOFOLLOW makes the open fail when the lock's name is a symbolic link. O_CLOEXEC keeps a
  // program started by exec from inheriting the descriptor, which would hold the lock beyond this
  // object's life.
  descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor_ < 0) {
    problem = path + ": cannot open the lock: " + std::strerror(errno);
    return;
  }
  // LOCK_NB makes flock return at once, so the loop below can keep its own deadline. Shared
  // holders can coexist; an exclusive one excludes all others.
  const int operation = (kind == Kind::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  bool said = false;
  while (::flock(descriptor_, operation) != 0) {
    // Only a lock held elsewhere is worth waiting for; another error ends the loop at once. With a
    // patience of 0 the first refusal is final.
    if (errno == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
      if (!said) {
        std::cerr << printable(path) << ": another karvo_sweep is working on this results folder; "
                  << "waiting at most " << patience.count() << " s" << std::endl;
        said = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    problem = errno == EWOULDBLOCK
                  ? path + ": another karvo_sweep is working on this results folder"
                  : path + ": cannot take the lock: " + std::strerror(errno);
    ::close(descriptor_);
    // Marks the descriptor as closed, so the destructor does not close the number again.
    descriptor_ = -1;
    return;
  }
}

ResultsLock::~ResultsLock() {
  // Closing releases the flock; the lock file itself stays in the folder.
  if (descriptor_ >= 0) ::close(descriptor_);
}

// Both files are required, because prepare_results_folder writes the hash before the plan: a hash
// alone means that the recording was cut short.
bool folder_records_a_plan(const SweepPlan& plan) {
  std::error_code error;
  return std::filesystem::is_regular_file(recorded_plan_path(plan.results()), error) &&
         std::filesystem::is_regular_file(plan_hash_path(plan.results()), error);
}

std::string recorded_plan_problem(const SweepPlan& plan) {
  const std::string path = recorded_plan_path(plan.results());
  std::error_code error;
  // symlink_status does not follow links, so a dangling link counts as present and is reported by
  // the read below instead of passing for a folder without a plan.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return {};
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
  const Plan given = recorded_form(plan);
  const PlanChange change = compare_plans(recorded, given);
  // The comparison is directional, from the recorded plan to the given one. If the swapped order
  // finds no changes, the recorded plan only adds to the given one, and the message can say so
  // instead of speaking of another plan.
  if (!change.changes.empty() && compare_plans(given, recorded).changes.empty()) {
    return path + ": the results folder holds a larger plan, of which this one is a part (" +
           change.changes + "); give the folder's own plan, " + path + ", or a larger one";
  }
  if (!change.changes.empty()) {
    return path + ": the results folder holds the results of another plan (" + change.changes +
           "); use another results folder, or remove this one";
  }
  // Growth alone is accepted under other seedings; prepare_results_folder then records the larger
  // plan in place of the old one.
  if (!change.growth.empty() && plan.stated.seeding == Seeding::sweep) {
    return path + ": the plan adds runs to the folder's (" + change.growth +
           "), but under seeding = \"sweep\" every run starts where the runs before it left the "
           "random sources, so added runs would change the others; use another results folder, "
           "or seeding = \"independent\"";
  }
  return {};
}

std::string prepare_results_folder(const SweepPlan& plan) {
  // Comes before anything is created or written, so a folder with another plan's results keeps its
  // files as they are.
  if (std::string problem = recorded_plan_problem(plan); !problem.empty()) return problem;
  for (const std::filesystem::path& folder : run_folders(plan)) {
    if (std::string problem = create_folder(folder); !problem.empty()) return problem;
  }
  // The hash first: a sweep killed between the two files leaves a folder that records no plan,
  // or the plan and its hash.
  const std::string text = recorded_plan_text(recorded_form(plan));
  // The hash covers the plan text exactly as recorded; the line end belongs to the hash file only.
  const std::string hash = text_hash_hex(text) + "\n";
  for (const auto& [file, contents] : {std::pair{plan_hash_path(plan.results()), hash},
                                       std::pair{recorded_plan_path(plan.results()), text}}) {
    std::string on_disk;
    // An empty return means the read succeeded. A file that already holds the same contents is not
    // rewritten, so repeating a sweep with an unchanged plan leaves both files alone.
    if (read_whole_file(file, max_recorded_bytes, on_disk).empty() && on_disk == contents) {
      continue;
    }
    const std::string problem = write_file_atomically(file, contents, Replacing::the_name);
    if (!problem.empty()) return file + ": " + problem;
  }
  return {};
}

// Looks at the direct entries of each run folder, without descending, and chooses by file name. A
// folder that does not exist sets `error` and is skipped, so this can run before the folders are
// created.
void remove_stale_temporaries(const SweepPlan& plan) {
  namespace fs = std::filesystem;
  for (const fs::path& folder : run_folders(plan)) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      if (is_replacing_temporary(entry->path().filename().string())) {
        // A file that cannot be removed is passed over; using `error` here would end the scan of
        // its folder.
        std::error_code ignored;
        fs::remove(entry->path(), ignored);
      }
    }
  }
}

}  // namespace karvo

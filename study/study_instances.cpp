/*
 * Ties each instance of a study to its real job data, then uses those data to prove or reject the
 * schedules the runs recorded. The first pass loads an instance from its source, compares its
 * checksum, and sets its loaded flag, its Taillard entry and its makespan lower bound. The second
 * pass replays each schedule of a loaded instance and drops any run whose schedules contradict
 * their own values or its front. The passes share the loaded flag, so loading has to come first:
 * it starts out false, and checking before loading would discard the schedules of every run
 * unchecked.
 */
#include "study/study_instances.hpp"

#include <algorithm>
#include <map>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "problem/instance_loading.hpp"
#include "problem/lower_bound.hpp"
#include "problem/sequence_schedule.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"

namespace karvo {

namespace {

std::string source_name(const InstanceSource& source) {
  return source.taillard.empty() ? source.file : source.taillard;
}

// The line number of each schedule of a schedules file: the lines that are not blank.
std::vector<int> schedule_lines(const std::string& text) {
  // Blank lines count towards the numbering but get no entry: "a\n\nb" gives 1 and 3.
  std::vector<int> lines;
  int line = 0;
  for (std::size_t start = 0; start < text.size();) {
    ++line;
    // A last line without a newline makes find return npos; min turns that into the text's size,
    // and the next start lies past the end and stops the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // The newline is not among the skipped characters, so on a blank line the search stops at
    // `end` or beyond, which fails the test.
    if (text.find_first_not_of(" \t\r\v\f", start) < end) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// What is wrong with schedule `s` of `run`, whose two values are those of the study's pair, or
// nothing.
std::string check_schedule(const Study& study, const StudyRun& run,
                           const FlowshopInstance& instance, std::size_t s) {
  const Schedule& schedule = run.schedules[s];
  std::vector<std::int32_t> jobs;
  jobs.reserve(schedule.jobs.size());
  // Schedules number jobs from 1, the checks below from 0: 3 1 2 becomes 2 0 1.
  for (const std::int32_t job : schedule.jobs) jobs.push_back(job - 1);
  if (std::string problem = check_permutation(instance, jobs); !problem.empty()) return problem;
  const SequenceSchedule timetable = schedule_sequence(instance, jobs);
  const std::int64_t first = objective_of(timetable, study.objectives[0]);
  const std::int64_t second = objective_of(timetable, study.objectives[1]);
  // The fields makespan and tardiness hold objectives 0 and 1 of the study, whichever those are,
  // so they are compared by position and not by name.
  if (first != schedule.makespan || second != schedule.tardiness) {
    return "the jobs give " + objective_short_name(study, 0) + " " + std::to_string(first) +
           " and " + objective_short_name(study, 1) + " " + std::to_string(second) +
           ", the line says " + std::to_string(schedule.makespan) + " and " +
           std::to_string(schedule.tardiness);
  }
  // Points are matched by position and exactly, without a tolerance; the size test guards the
  // indexing after it.
  if (s >= run.points.size() || run.points[s].x != static_cast<double>(schedule.makespan) ||
      run.points[s].y != static_cast<double>(schedule.tardiness)) {
    return "not the point in the same position of the front " + run.front_file;
  }
  return {};
}

// Whether every schedule of `run` is sound and is its front's point; otherwise one line naming
// the file, and the run is to be left out: a front its own schedules disprove counts nowhere.
bool schedules_agree(const Study& study, const StudyRun& run,
                     const std::map<std::string, std::size_t>& instance_index) {
  const StudyInstance& instance = study.instance_data[instance_index.at(run.instance)];
  const std::filesystem::path path = study.folders[run.folder] / run.schedules_file;
  // Equal counts come first because schedule s is paired with point s.
  if (run.schedules.size() != run.points.size()) {
    report_problem(path.string(), std::to_string(run.schedules.size()) + " schedules for the " +
                                      std::to_string(run.points.size()) + " points of " +
                                      run.front_file + "; the run is left out");
    return false;
  }
  for (std::size_t s = 0; s < run.schedules.size(); ++s) {
    if (const std::string problem = check_schedule(study, run, instance.data, s);
        !problem.empty()) {
      // Schedules do not keep their line numbers, so the file is read again, only on this failure
      // path. Should it yield too few lines, s + 1 stands in.
      std::string text;
      read_whole_file(path.string(), max_result_file_bytes, text);
      const std::vector<int> lines = schedule_lines(text);
      const int line = s < lines.size() ? lines[s] : static_cast<int>(s) + 1;
      report_problem(path.string(),
                     "line " + std::to_string(line) + ": " + problem + "; the run is left out");
      return false;
    }
  }
  return true;
}

}  // namespace

void load_study_instances(Study& study) {
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    StudyInstance& instance = study.instance_data[i];
    // Without a source nothing is reported; the instance just stays unloaded.
    if (!instance.source) continue;
    const std::string name = source_name(*instance.source);
    if (std::string problem = load_instance(*instance.source, instance.data); !problem.empty()) {
      report_problem(name, problem + "; instance " + study.instances[i] +
                               " has no lower bound and its schedules are not checked");
      continue;
    }
    if (!instance.checksum.empty() && instance_checksum(instance.data) != instance.checksum) {
      report_problem(name,
                     "its data are not those the results folder's plan.toml records; "
                     "instance " +
                         study.instances[i] +
                         " has no lower bound and its schedules are not checked");
      continue;
    }
    // Set before the makespan test below, so that schedules are checked even for a pair without a
    // makespan.
    instance.loaded = true;
    // The data, not the name, make an instance Taillard's: a file of his times under another
    // name is his instance, a file named ta001 of other times is not.
    instance.taillard = taillard_entry_with_times(instance.data);
    if (!makespan_position(study)) continue;
    instance.lower_bound = makespan_lower_bound(instance.data);
    if (instance.taillard != nullptr) {
      // Both values are lower bounds, so the larger is the tighter one: 1200 computed and 1232
      // published give 1232.
      instance.lower_bound =
          std::max<std::int64_t>(*instance.lower_bound, instance.taillard->lower_bound);
    }
  }
}

void check_study_schedules(Study& study) {
  std::map<std::string, std::size_t> instance_index;
  for (std::size_t i = 0; i < study.instances.size(); ++i) instance_index[study.instances[i]] = i;
  std::vector<StudyRun> kept;
  for (StudyRun& run : study.runs) {
    // Without verified data the schedules can be neither confirmed nor disproved, so they are
    // dropped while the run keeps its points and stays in the study.
    if (!run.schedules.empty() && !study.instance_data[instance_index.at(run.instance)].loaded) {
      run.schedules.clear();
    }
    if (run.schedules.empty() || schedules_agree(study, run, instance_index)) {
      // Surviving runs keep their relative order.
      kept.push_back(std::move(run));
    }
  }
  study.runs = std::move(kept);
}

}  // namespace karvo

/*
 * Compares the runs that each results folder's plan asks for with those the loaded study holds,
 * and words the gaps for the report. completeness_of crosses a plan's configurations, instances
 * and replications and looks each run up among the counted ones, then compares the run counts of
 * the configurations instance by instance. completeness_lines turns that result into text and
 * needs the same study, since the result refers to folders by index. Runs are matched by the
 * configuration name their folder uses, so renaming a configuration in the study changes the
 * labels shown but not what counts as done.
 */
#include "study/study_completeness.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "study/text_escaping.hpp"

namespace karvo {

namespace {

// A list says this many of its items, then how many more there are.
constexpr std::size_t shown_items = 10;

// "ta001 R2, R3; ta002 R1", the first shown_items runs, then "and N more".
std::string missing_text(const std::vector<std::pair<std::string, int>>& missing) {
  // Runs of one instance must stand next to each other in the list, as only the entry before is
  // compared to decide whether the name is written again.
  std::string text;
  const std::size_t shown = std::min(missing.size(), shown_items);
  for (std::size_t m = 0; m < shown; ++m) {
    const bool same_instance = m > 0 && missing[m - 1].first == missing[m].first;
    text += same_instance ? ", " : (m > 0 ? "; " : "");
    if (!same_instance) {
      text += terminal_text(missing[m].first);
      text += ' ';
    }
    text += 'R';
    text += std::to_string(missing[m].second);
  }
  if (missing.size() > shown) text += " and " + std::to_string(missing.size() - shown) + " more";
  return text;
}

}  // namespace

bool StudyCompleteness::complete() const {
  // With no results folder at all this is true.
  return std::all_of(folders.begin(), folders.end(),
                     [](const FolderCompleteness& f) { return f.done == f.planned; });
}

StudyCompleteness completeness_of(const Study& study) {
  StudyCompleteness completeness;
  // The runs the study counts, by folder, planned configuration, instance and replication; and
  // the study's label of each planned configuration.
  std::set<std::tuple<std::size_t, std::string, std::string, int>> counted;
  // The study's label can differ from the plan's, through a suffix that tells folders apart or a
  // rename, hence the lookup by folder and planned name.
  std::map<std::pair<std::size_t, std::string>, std::size_t> label_of;
  // A repeated run was dropped as a copy of another, but its own folder did carry it out, so it is
  // not missing there.
  for (const std::vector<StudyRun>* runs : {&study.runs, &study.repeated_runs}) {
    for (const StudyRun& run : *runs) {
      counted.insert({run.folder, run.planned_configuration, run.instance, run.replication});
      label_of.try_emplace({run.folder, run.planned_configuration}, run.configuration);
    }
  }
  // Plans and folders share their index. Folders of imported fronts are appended after the results
  // folders and have no plan, so they get no entry.
  for (std::size_t f = 0; f < study.plans.size(); ++f) {
    const FolderPlan& plan = study.plans[f];
    FolderCompleteness folder;
    folder.folder = f;
    folder.plan_read = plan.read;
    for (const std::string& configuration : plan.configurations) {
      ConfigurationCompleteness entry;
      const auto label = label_of.find({f, configuration});
      entry.label = label == label_of.end() ? configuration : study.configurations[label->second];
      for (const std::string& instance : plan.instances) {
        // Replications count from 1: with 3 planned and R1 and R3 counted, planned grows by 3,
        // done by 2, and R2 is listed as missing.
        for (int r = 1; r <= plan.replications; ++r) {
          ++entry.planned;
          if (counted.contains({f, configuration, instance, r})) {
            ++entry.done;
          } else {
            entry.missing.emplace_back(instance, r);
          }
        }
      }
      folder.planned += entry.planned;
      folder.done += entry.done;
      folder.configurations.push_back(std::move(entry));
    }
    completeness.folders.push_back(std::move(folder));
  }
  std::map<std::string, std::vector<int>> runs_of;  // by instance, per configuration
  // Repeated runs stay out here, as a copy would raise its configuration's count without adding to
  // the sample.
  for (const StudyRun& run : study.runs) {
    std::vector<int>& runs = runs_of[run.instance];
    // A configuration without a run on the instance keeps its 0, so it shows up as unequal.
    runs.resize(study.configurations.size(), 0);
    ++runs[run.configuration];
  }
  for (const std::string& instance : study.instances) {
    const std::vector<int>& runs = runs_of[instance];
    // No two neighbours that differ means all counts are equal: 3, 3, 3 is skipped, 3, 3, 2 gets a
    // line.
    if (std::adjacent_find(runs.begin(), runs.end(), std::not_equal_to<>()) == runs.end()) continue;
    std::string line = terminal_text(instance) + ":";
    for (std::size_t c = 0; c < runs.size(); ++c) {
      line += c > 0 ? ", " : " ";
      line += terminal_text(study.configurations[c]);
      line += ' ';
      line += std::to_string(runs[c]);
    }
    completeness.unequal_replications.push_back(std::move(line));
  }
  return completeness;
}

std::vector<std::string> completeness_lines(const Study& study,
                                            const StudyCompleteness& completeness) {
  std::vector<std::string> lines;
  for (const FolderCompleteness& folder : completeness.folders) {
    const std::string name = terminal_text(study.folders[folder.folder].string());
    // Without a plan the totals are both 0 and would read as "0 of the plan's 0 runs done".
    if (!folder.plan_read) {
      lines.push_back(name + ": without its plan.toml, which runs it misses cannot be told");
      continue;
    }
    lines.push_back(name + ": " + std::to_string(folder.done) + " of the plan's " +
                    std::to_string(folder.planned) + " runs done" +
                    (folder.done == folder.planned
                         ? ""
                         : ", " + std::to_string(folder.planned - folder.done) + " missing"));
    for (const ConfigurationCompleteness& configuration : folder.configurations) {
      // This test comes before the one for no run done, so a configuration with nothing planned
      // gets no line.
      if (configuration.missing.empty()) continue;
      if (configuration.done == 0) {
        lines.push_back("  " + terminal_text(configuration.label) + ": none of its " +
                        std::to_string(configuration.planned) + " runs done");
        continue;
      }
      lines.push_back("  " + terminal_text(configuration.label) + ": " +
                      std::to_string(configuration.done) + " of " +
                      std::to_string(configuration.planned) + " done; missing " +
                      missing_text(configuration.missing));
    }
  }
  if (!completeness.unequal_replications.empty()) {
    lines.push_back("Unequal replications (runs per configuration):");
    const std::size_t shown = std::min(completeness.unequal_replications.size(), shown_items);
    for (std::size_t i = 0; i < shown; ++i) {
      // These lines had their names passed through terminal_text when completeness_of built them,
      // so they are added as they are.
      lines.push_back("  " + completeness.unequal_replications[i]);
    }
    if (completeness.unequal_replications.size() > shown) {
      lines.push_back("  and " + std::to_string(completeness.unequal_replications.size() - shown) +
                      " more instances");
    }
  }
  return lines;
}

}  // namespace karvo

/*
 * Runs the whole study from a parsed command: it loads the folders, applies the options' inputs,
 * checks that the study is complete, analyses it, prints the tables and writes the report files.
 * One Study and one StudyAnalysis feed the terminal, the tables, the pictures and the page, so
 * they show the same numbers. The steps that can refuse the study come before the analysis, and
 * index.html is written last because it takes the names of the files written and the figures
 * drawn. The exit status comes from the problem count in diagnostics.
 */
#include "study/study_report.hpp"

#include <iostream>
#include <system_error>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "core/process_output.hpp"
#include "study/csv_tables.hpp"
#include "study/html_report.hpp"
#include "study/latex_markdown_tables.hpp"
#include "study/study_completeness.hpp"
#include "study/study_instances.hpp"
#include "study/study_plots.hpp"
#include "study/terminal_report.hpp"

namespace karvo {

namespace {

// Whether the directory --out names is one or can be made: the nearest of it and its parents that
// exists is a directory. Otherwise one line names that file.
bool can_make_out_directory(const std::filesystem::path& out) {
  // The overloads taking an error code do not throw; a path that cannot be examined counts as not
  // existing and the walk goes on to its parent.
  std::error_code error;
  std::filesystem::path existing = out;
  // For a/b/c where only a exists, the walk tries a/b/c, then a/b, and stops at a. The last
  // condition ends it at a root, which is its own parent.
  while (!std::filesystem::exists(existing, error) && existing.has_parent_path() &&
         existing.parent_path() != existing) {
    existing = existing.parent_path();
  }
  // Nothing exists on the way up when, say, a relative name of one part is new; it can then be
  // made in the working directory.
  if (!std::filesystem::exists(existing, error) || std::filesystem::is_directory(existing, error)) {
    return true;
  }
  report_problem(existing.string(), "--out: not a directory");
  return false;
}

// Everything the options name is read and checked before the analysis, so that a refused option
// leaves no file behind.
bool take_options_inputs(Study& study, const StudyOptions& options, StudyInputs& inputs) {
  // &= does not short-circuit as && would, so the later options are still read after one is
  // refused and a single run reports the problems of all of them.
  bool sound = true;
  for (const ImportedFronts& fronts : options.imports) sound &= add_imported_fronts(study, fronts);
  // Renaming follows the imports, so it sees the imported configurations too.
  sound &= rename_configurations(study, options.renames);
  sound &= read_study_inputs(study, options, inputs);
  if (!options.out.empty()) sound &= can_make_out_directory(options.out);
  return sound;
}

// Without --out this takes the first folder, so options.folders must not be empty.
std::filesystem::path reports_directory(const StudyOptions& options) {
  if (!options.out.empty()) return options.out;
  return options.folders.front() / "reports";
}

}  // namespace

void make_study_report(const StudyCommand& command, std::ostream& out) {
  const StudyOptions& options = command.options;
  Study study = load_study(options.folders);
  StudyInputs inputs;
  if (!take_options_inputs(study, options, inputs)) {
    report_problem_line("karvo_report: nothing was written, as the options could not be taken");
    return;
  }
  load_study_instances(study);
  check_study_schedules(study);
  const StudyCompleteness completeness = completeness_of(study);
  const std::vector<std::string> said_first = completeness_lines(study, completeness);
  // --partial lets an incomplete study through, but not one without any runs.
  if (study.runs.empty() || (!completeness.complete() && !options.partial)) {
    for (const std::string& line : said_first) out << line << '\n';
    report_problem_line(study.runs.empty()
                            ? "karvo_report: no run to report, so nothing was written"
                            : "karvo_report: the study is incomplete, so nothing was written; "
                              "--partial reports the runs that are done");
    return;
  }
  StudyAnalysis analysis = analyse_study(study, inputs, options);
  // Must be set before the printing below, which takes the completeness lines from the analysis.
  analysis.completeness = said_first;
  format_study_report(out, study, analysis, options);

  const std::filesystem::path reports = reports_directory(options);
  std::error_code error;
  std::filesystem::create_directories(reports, error);
  if (error) {
    report_problem(reports.string(), "cannot create the directory: " + error.message());
    return;
  }
  std::vector<std::pair<std::string, std::string>> files{
      {"indicators.csv", indicators_csv(study, analysis)},
      {"summary.csv", summary_csv(study, analysis)},
      {"tests.csv", tests_csv(study, analysis)},
      {"friedman.csv", friedman_csv(study, analysis)},
      {"win_tie_loss.csv", win_tie_loss_csv(study, analysis)},
      {"anytime.csv", anytime_csv(study, analysis)},
      {"bounds.csv", bounds_csv(study, analysis, options)},
  };
  std::string markdown;
  for (const std::size_t indicator : quality_indicators) {
    const std::string name(indicator_name(indicator, study.objectives));
    files.emplace_back("table_" + name + ".tex", latex_table(study, analysis, indicator));
    markdown += markdown_table(study, analysis, indicator) + "\n";
  }
  if (makespan_position(study)) {
    files.emplace_back("table_gaps.tex", latex_gap_table(study, analysis));
  }
  files.emplace_back("tables.md", markdown);
  std::vector<std::string> written;
  // A file that fails does not stop the others; it is just left out of the list given to the page.
  for (const auto& [name, text] : files) {
    if (write_file_or_report((reports / name).string(), text, Replacing::the_name)) {
      written.push_back(name);
    }
  }
  std::vector<InstanceFigures> figures;
  if (command.plots) {
    figures = draw_study_plots(reports, study, analysis, command.plot_time_limit,
                               command.picture_formats);
  }
  if (write_file_or_report((reports / "index.html").string(),
                           index_html(study, analysis, options, written, figures),
                           Replacing::the_name)) {
    out << "\nreport: " << (reports / "index.html").string() << '\n';
  }
}

int run_study_report(const StudyCommand& command) {
  make_study_report(command, std::cout);
  check_standard_output();
  return diagnostics.problem_count == 0 ? 0 : 1;
}

}  // namespace karvo

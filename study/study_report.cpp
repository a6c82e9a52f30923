#include "study/study_report.hpp"

#include <system_error>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "study/study_plots.hpp"
#include "study/study_tables.hpp"

namespace karvo {

void make_study_report(const StudyCommand& command, std::ostream& out) {
  const StudyOptions& options = command.options;
  const Study study = load_study(options.folders);
  const StudyAnalysis analysis = analyse_study(study, options);
  format_study_report(out, study, analysis, options);

  const std::filesystem::path reports = options.folders.front() / "reports";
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
      {"bounds.csv", bounds_csv(study, analysis, options)},
  };
  std::string markdown;
  for (const std::size_t indicator : quality_indicators) {
    const std::string name(indicator_list[indicator].name);
    files.emplace_back("table_" + name + ".tex", latex_table(study, analysis, indicator));
    markdown += markdown_table(study, analysis, indicator) + "\n";
  }
  files.emplace_back("tables.md", markdown);
  std::vector<std::string> written;
  for (const auto& [name, text] : files) {
    if (write_file_or_report((reports / name).string(), text, Replacing::the_name)) {
      written.push_back(name);
    }
  }
  std::vector<InstanceFigures> figures;
  if (command.plots) {
    figures = draw_study_plots(reports, study, analysis, command.plot_time_limit);
  }
  if (write_file_or_report((reports / "index.html").string(),
                           index_html(study, analysis, options, written, figures))) {
    out << "\nreport: " << (reports / "index.html").string() << '\n';
  }
}

}  // namespace karvo

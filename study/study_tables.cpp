#include "study/study_tables.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace karvo {

namespace {

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csv_number(const std::optional<double>& value) {
  return value ? format_number(*value, 10) : "NA";
}

std::string latex_escape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '_' || c == '%' || c == '&' || c == '#' || c == '$' || c == '{' || c == '}') {
      escaped += '\\';
    }
    escaped += c;
  }
  return escaped;
}

std::string html_escape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (c == '"')
      escaped += "&quot;";
    else
      escaped += c;
  }
  return escaped;
}

bool any_uncertain(const StudyAnalysis& analysis) {
  return std::any_of(analysis.references.begin(), analysis.references.end(),
                     [](const InstanceReference& reference) {
                       return reference.taillard != nullptr &&
                              reference.taillard->best_known_uncertain();
                     });
}

// Said under a table whose instances include one marked "(?)".
constexpr std::string_view uncertain_note =
    "(?): published copies disagree on the best-known makespan";

std::string instance_label(const InstanceReference& reference) {
  std::string label = reference.instance;
  if (reference.taillard != nullptr && reference.taillard->best_known_uncertain()) label += " (?)";
  return label;
}

// The position of `indicator` among the quality indicators (the marks are kept in that order).
std::size_t quality_position(std::size_t indicator) {
  for (std::size_t q = 0; q < quality_indicators.size(); ++q) {
    if (quality_indicators[q] == indicator) return q;
  }
  return 0;
}

struct Cell {
  std::string text;  // "median (IQR)" or "-"
  bool best = false;
  bool tied = false;
};

Cell cell_of(const StudyAnalysis& analysis, std::size_t instance, std::size_t configuration,
             std::size_t indicator) {
  const CellSummary* summary = find_summary(analysis, instance, configuration, indicator);
  if (summary == nullptr) return {"-"};
  Cell cell{format_number(summary->summary.median, 4) + " (" +
            format_number(summary->summary.interquartile_range(), 2) + ")"};
  const BestMarks& marks = analysis.marks[instance][quality_position(indicator)];
  cell.best = marks.best == configuration;
  cell.tied = !cell.best && marks.tied_with_best[configuration];
  return cell;
}

const char* better_text(Better better) {
  return better == Better::higher ? "higher is better"
                                  : (better == Better::lower ? "lower is better" : "");
}

void write_bounds(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                  const StudyOptions& options) {
  out << "Normalisation per instance: (value - ideal) / (nadir - ideal) of the reference set; "
         "hypervolume reference point ("
      << format_number(options.hv_reference, 6) << ", " << format_number(options.hv_reference, 6)
      << ") in normalised units.\n";
  out << std::left << std::setw(14) << "instance" << std::setw(22) << "reference set" << std::right
      << std::setw(7) << "points" << std::setw(24) << "ideal (makespan, tard.)" << std::setw(24)
      << "nadir (makespan, tard.)" << '\n';
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    const InstanceReference& reference = analysis.references[i];
    std::string source = reference.reference_file.empty()
                             ? "union of fronts"
                             : reference.reference_file.filename().string();
    out << std::left << std::setw(14) << instance_label(reference) << std::setw(22) << source
        << std::right << std::setw(7) << reference.reference_set.size();
    if (reference.bounds) {
      const auto pair = [](FrontPoint p) {
        return std::to_string(p.makespan) + ", " + std::to_string(p.tardiness);
      };
      out << std::setw(24) << pair(reference.bounds->ideal) << std::setw(24)
          << pair(reference.bounds->nadir);
    } else {
      out << std::setw(24) << "-" << std::setw(24) << "-";
    }
    out << '\n';
  }
}

}  // namespace

std::string format_number(double value, int significant) {
  if (std::isnan(value)) return "NA";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", significant, value);
  return text;
}

void format_study_report(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                         const StudyOptions& options) {
  out << "Study: " << study.folders.size() << " results folder"
      << (study.folders.size() == 1 ? "" : "s") << ", " << study.runs.size() << " runs, "
      << study.instances.size() << " instances, " << study.configurations.size()
      << " configurations\n\n";
  write_bounds(out, study, analysis, options);
  if (any_uncertain(analysis)) out << uncertain_note << '\n';
  for (const std::size_t indicator : quality_indicators) {
    out << "\n"
        << indicator_list[indicator].name << " (" << better_text(indicator_list[indicator].better)
        << "), median (IQR); * best, = not significantly different from the best (Holm, 5%)\n";
    out << std::left << std::setw(14) << "instance";
    for (const std::string& configuration : study.configurations)
      out << std::setw(24) << configuration;
    out << '\n';
    for (std::size_t i = 0; i < study.instances.size(); ++i) {
      out << std::setw(14) << instance_label(analysis.references[i]);
      for (std::size_t c = 0; c < study.configurations.size(); ++c) {
        const Cell cell = cell_of(analysis, i, c, indicator);
        out << std::setw(24) << (cell.text + (cell.best ? " *" : (cell.tied ? " =" : "")));
      }
      out << '\n';
    }
  }
  out << "\nbest makespan, median; gap to the best-known makespan and to the lower bound, "
         "median, in percent\n"
      << std::left << std::setw(14) << "instance";
  for (const std::string& configuration : study.configurations)
    out << std::setw(24) << configuration;
  out << '\n';
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << std::setw(14) << instance_label(analysis.references[i]);
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      std::string text = "-";
      if (const CellSummary* best =
              find_summary(analysis, i, c, indicator_position("best_makespan"))) {
        text = format_number(best->summary.median, 8);
        const CellSummary* known =
            find_summary(analysis, i, c, indicator_position("gap_best_known_percent"));
        const CellSummary* bound =
            find_summary(analysis, i, c, indicator_position("gap_lower_bound_percent"));
        if (known != nullptr && bound != nullptr) {
          text += ' ';
          text += format_number(known->summary.median, 3);
          text += "% ";
          text += format_number(bound->summary.median, 3);
          text += '%';
        }
      }
      out << std::setw(24) << text;
    }
    out << '\n';
  }
  out << std::right;
  if (analysis.too_few_replications) {
    out << "\nFewer than two replications: no rank-sum test for those samples.\n";
  }
  for (const RankingTest& ranking : analysis.rankings) {
    out << "\nFriedman test on the per-instance medians of "
        << indicator_list[ranking.indicator].name << " (" << ranking.instances.size()
        << " instances): chi-squared " << format_number(ranking.test.statistic, 6) << ", df "
        << ranking.test.degrees_of_freedom << ", p " << format_number(ranking.test.p_value, 4)
        << "\n";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << "  " << std::left << std::setw(24) << study.configurations[c] << std::right
          << " mean rank " << format_number(ranking.test.mean_ranks[c], 4);
      if (c == ranking.best) {
        out << "  (best)";
      } else {
        out << "  p vs best " << format_number(ranking.p_vs_best[c], 4) << ", Holm "
            << format_number(ranking.holm_vs_best[c], 4);
      }
      out << '\n';
    }
  }
}

std::string indicators_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "folder,run,instance,configuration,fun_type,population,replication,front_file,indicator,"
         "value\n";
  for (const RunIndicators& indicators : analysis.runs) {
    const StudyRun& run = study.runs[indicators.run];
    const std::string prefix =
        csv_field(study.folders[run.folder].string()) + "," + std::to_string(run.run) + "," +
        run.instance + "," + csv_field(study.configurations[run.configuration]) + "," +
        std::to_string(run.fun_type) + "," + std::to_string(run.population) + "," +
        std::to_string(run.replication) + "," + csv_field(run.front_file) + ",";
    for (std::size_t i = 0; i < indicator_count; ++i) {
      if (indicator_list[i].use == IndicatorUse::gap && !indicators.values[i])
        continue;  // gaps exist for Taillard's instances only
      out << prefix << indicator_list[i].name << "," << csv_number(indicators.values[i]) << '\n';
    }
  }
  return out.str();
}

std::string summary_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "instance,configuration,indicator,n,median,q1,q3,iqr,mean,sd,best,worst\n";
  for (const CellSummary& cell : analysis.summaries) {
    const SampleSummary& s = cell.summary;
    const bool higher = indicator_list[cell.indicator].better == Better::higher;
    out << study.instances[cell.instance] << ","
        << csv_field(study.configurations[cell.configuration]) << ","
        << indicator_list[cell.indicator].name << "," << s.count << "," << csv_number(s.median)
        << "," << csv_number(s.first_quartile) << "," << csv_number(s.third_quartile) << ","
        << csv_number(s.interquartile_range()) << "," << csv_number(s.mean) << ","
        << csv_number(s.standard_deviation) << "," << csv_number(higher ? s.maximum : s.minimum)
        << "," << csv_number(higher ? s.minimum : s.maximum) << '\n';
  }
  return out.str();
}

std::string tests_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "instance,indicator,configuration_a,configuration_b,n_a,n_b,w,p_value,exact,p_holm,a12,"
         "magnitude,significant\n";
  for (const PairComparison& c : analysis.comparisons) {
    out << study.instances[c.instance] << "," << indicator_list[c.indicator].name << ","
        << csv_field(study.configurations[c.first]) << ","
        << csv_field(study.configurations[c.second]) << "," << c.first_count << ","
        << c.second_count << "," << csv_number(c.test.statistic) << ","
        << csv_number(c.test.p_value) << "," << (c.test.exact ? "TRUE" : "FALSE") << ","
        << csv_number(c.holm_p) << "," << csv_number(c.a12) << "," << a12_magnitude(c.a12) << ","
        << (c.holm_p < 0.05 ? "TRUE" : "FALSE") << '\n';
  }
  return out.str();
}

std::string friedman_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "indicator,instances,statistic,df,p_value,configuration,mean_rank,best,p_vs_best,"
         "p_holm_vs_best\n";
  for (const RankingTest& r : analysis.rankings) {
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << indicator_list[r.indicator].name << "," << r.instances.size() << ","
          << csv_number(r.test.statistic) << "," << r.test.degrees_of_freedom << ","
          << csv_number(r.test.p_value) << "," << csv_field(study.configurations[c]) << ","
          << csv_number(r.test.mean_ranks[c]) << "," << (c == r.best ? "TRUE" : "FALSE") << ","
          << (c == r.best ? "NA" : csv_number(r.p_vs_best[c])) << ","
          << (c == r.best ? "NA" : csv_number(r.holm_vs_best[c])) << '\n';
    }
  }
  return out.str();
}

std::string bounds_csv(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options) {
  std::ostringstream out;
  out << "instance,reference,reference_points,ideal_makespan,ideal_tardiness,nadir_makespan,"
         "nadir_tardiness,hv_reference,best_known,lower_bound,best_known_uncertain\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    const InstanceReference& r = analysis.references[i];
    out << r.instance << ","
        << csv_field(r.reference_file.empty() ? "union" : r.reference_file.string()) << ","
        << r.reference_set.size() << ",";
    if (r.bounds) {
      out << r.bounds->ideal.makespan << "," << r.bounds->ideal.tardiness << ","
          << r.bounds->nadir.makespan << "," << r.bounds->nadir.tardiness << ",";
    } else {
      out << "NA,NA,NA,NA,";
    }
    out << csv_number(options.hv_reference) << ",";
    if (r.taillard != nullptr) {
      out << r.taillard->best_known << "," << r.taillard->lower_bound << ","
          << (r.taillard->best_known_uncertain() ? "TRUE" : "FALSE") << '\n';
    } else {
      out << "NA,NA,NA\n";
    }
  }
  return out.str();
}

std::string latex_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator) {
  std::ostringstream out;
  const std::string name = latex_escape(indicator_list[indicator].name);
  out << "% " << indicator_list[indicator].name
      << ", written by karvo_report; needs \\usepackage{booktabs}\n"
      << "\\begin{table}\n\\centering\n\\caption{Median (IQR) of " << name << " ("
      << better_text(indicator_list[indicator].better)
      << "); best in bold, $^\\dagger$: not significantly different from the best "
         "(Wilcoxon rank-sum, Holm, 5\\%).}\n"
      << "\\begin{tabular}{l" << std::string(study.configurations.size(), 'r') << "}\n\\toprule\n"
      << "Instance";
  for (const std::string& configuration : study.configurations)
    out << " & " << latex_escape(configuration);
  out << " \\\\\n\\midrule\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << latex_escape(instance_label(analysis.references[i]));
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      const Cell cell = cell_of(analysis, i, c, indicator);
      out << " & " << (cell.best ? "\\textbf{" + cell.text + "}" : cell.text)
          << (cell.tied ? "$^\\dagger$" : "");
    }
    out << " \\\\\n";
  }
  out << "\\bottomrule\n\\end{tabular}\n";
  if (any_uncertain(analysis)) out << "\\par\\smallskip\\footnotesize " << uncertain_note << '\n';
  out << "\\end{table}\n";
  return out.str();
}

std::string markdown_table(const Study& study, const StudyAnalysis& analysis,
                           std::size_t indicator) {
  std::ostringstream out;
  out << "**" << indicator_list[indicator].name << "** ("
      << better_text(indicator_list[indicator].better)
      << "), median (IQR); best in bold, † not significantly different from the best "
         "(Wilcoxon rank-sum, Holm, 5%)\n\n| instance |";
  for (const std::string& configuration : study.configurations) out << ' ' << configuration << " |";
  out << "\n|---|";
  for (std::size_t c = 0; c < study.configurations.size(); ++c) out << "---:|";
  out << '\n';
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << "| " << instance_label(analysis.references[i]) << " |";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      const Cell cell = cell_of(analysis, i, c, indicator);
      out << ' ' << (cell.best ? "**" + cell.text + "**" : cell.text) << (cell.tied ? " †" : "")
          << " |";
    }
    out << '\n';
  }
  if (any_uncertain(analysis)) out << '\n' << uncertain_note << '\n';
  return out.str();
}

std::string html_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator) {
  std::ostringstream out;
  out << "<table class=\"summary\" id=\"table-" << indicator_list[indicator].name
      << "\">\n<caption>" << indicator_list[indicator].name << " ("
      << better_text(indicator_list[indicator].better)
      << "), median (IQR); best in bold, † not significantly different from the best</caption>\n"
      << "<tr><th>instance</th>";
  for (const std::string& configuration : study.configurations) {
    out << "<th>" << html_escape(configuration) << "</th>";
  }
  out << "</tr>\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << "<tr><td>" << html_escape(instance_label(analysis.references[i])) << "</td>";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      const Cell cell = cell_of(analysis, i, c, indicator);
      out << "<td>" << (cell.best ? "<b>" + cell.text + "</b>" : cell.text)
          << (cell.tied ? " †" : "") << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n";
  if (any_uncertain(analysis)) out << "<p>" << uncertain_note << "</p>\n";
  return out.str();
}

std::string index_html(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options, const std::vector<std::string>& files,
                       const std::vector<InstanceFigures>& figures) {
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>karvo study report</title>\n<style>\n"
         "body{font-family:sans-serif;margin:1.5em;max-width:1400px}\n"
         "table{border-collapse:collapse;margin:0.8em 0}\n"
         "td,th{border:1px solid #bbb;padding:0.2em 0.6em;text-align:right}\n"
         "caption{text-align:left;font-weight:bold;padding:0.3em 0;white-space:nowrap}\n"
         "img{max-width:640px;border:1px solid #ddd;margin:0.3em}\n</style>\n</head>\n<body>\n"
      << "<h1>Study report</h1>\n<p>" << study.runs.size() << " runs, " << study.instances.size()
      << " instances, " << study.configurations.size() << " configurations, from";
  for (const std::filesystem::path& folder : study.folders)
    out << " <code>" << html_escape(folder.string()) << "</code>";
  out << ".</p>\n<h2>Normalisation</h2>\n<pre>";
  std::ostringstream bounds;
  write_bounds(bounds, study, analysis, options);
  out << html_escape(bounds.str()) << "</pre>\n<h2>Summary tables</h2>\n";
  for (const std::size_t indicator : quality_indicators)
    out << html_table(study, analysis, indicator);
  if (analysis.too_few_replications) {
    out << "<p>Fewer than two replications: no rank-sum test for those samples.</p>\n";
  }
  out << "<h2>Friedman tests</h2>\n";
  for (const RankingTest& r : analysis.rankings) {
    out << "<table class=\"friedman\"><caption>" << indicator_list[r.indicator].name
        << ": chi-squared " << format_number(r.test.statistic, 6) << ", df "
        << r.test.degrees_of_freedom << ", p " << format_number(r.test.p_value, 4) << " over "
        << r.instances.size()
        << " instances</caption>\n<tr><th>configuration</th><th>mean rank</th><th>p vs best</th>"
           "<th>Holm</th></tr>\n";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << "<tr><td>" << html_escape(study.configurations[c]) << "</td><td>"
          << format_number(r.test.mean_ranks[c], 4) << "</td><td>"
          << (c == r.best ? "best" : format_number(r.p_vs_best[c], 4)) << "</td><td>"
          << (c == r.best ? "" : format_number(r.holm_vs_best[c], 4)) << "</td></tr>\n";
    }
    out << "</table>\n";
  }
  out << "<h2>Files</h2>\n<ul>\n";
  for (const std::string& file : files) {
    out << "<li><a href=\"" << html_escape(file) << "\">" << html_escape(file) << "</a></li>\n";
  }
  out << "</ul>\n<h2>Pictures</h2>\n";
  for (const InstanceFigures& instance : figures) {
    out << "<h3 id=\"" << html_escape(instance.instance) << "\">" << html_escape(instance.instance)
        << "</h3>\n<p>\n";
    for (const std::string& name : instance.names) {
      out << "<a href=\"" << html_escape(name) << ".svg\"><img src=\"" << html_escape(name)
          << ".png\" alt=\"" << html_escape(name) << "\"></a>\n";
    }
    out << "</p>\n";
  }
  out << "</body>\n</html>\n";
  return out.str();
}

}  // namespace karvo

/*
 * Builds the report page index.html as one string: index_html opens the document and then calls
 * the helpers in page order, which append their parts to the same stream. The summary tables are
 * made by html_table, which returns a string of its own and so can also be used apart from the
 * page. The numbers, marks and labels come ready from the analysis and the shared text functions;
 * the code here chooses cells, captions and links. Sections are joined by fragment links, so an id
 * and the links to it must be built in the same way. Nothing is written to disk here.
 */
#include "study/html_report.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "study/cell_text.hpp"
#include "study/front_explorer.hpp"
#include "study/reading_guide.hpp"
#include "study/study_plots.hpp"
#include "study/terminal_report.hpp"
#include "study/text_escaping.hpp"

namespace karvo {

// Rows are instances and columns configurations, both in the study's order. The row links hold
// only a fragment, made by html_id with the prefix "instance-" just as in html_contents and
// html_instance_section; change the prefix in one place and the links no longer reach their
// sections.
std::string html_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator) {
  std::ostringstream out;
  out << "<table class=\"summary\" id=\"table-" << indicator_name(indicator, study.objectives)
      << "\">\n<caption>" << html_text(indicator_label(indicator, study.objectives)) << " "
      << html_text(measure_text(analysis, indicator))
      << ", median (IQR) over the runs; best in bold, † not significantly different from the "
         "best ("
      << html_text(marks_test_text) << ")</caption>\n"
      << "<tr><th>instance</th>";
  for (const std::string& configuration : study.configurations) {
    out << "<th>" << html_text(configuration) << "</th>";
  }
  out << "</tr>\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << "<tr><td><a href=\"#" << html_id("instance-", study.instances[i]) << "\">"
        << html_text(instance_label(analysis.references[i])) << "</a></td>";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      const Cell cell = cell_of(analysis, i, c, indicator);
      // The two marks are independent of each other here: bold comes from cell.best, the dagger
      // from cell.tied, and both are decided by cell_of.
      out << "<td>" << (cell.best ? "<b>" + cell.text + "</b>" : cell.text)
          << (cell.tied ? " †" : "") << "</td>";
    }
    out << "</tr>\n";
  }
  // The row of wins, ties and losses is there only when the analysis has counts for this
  // indicator. Both branches close the table, since the caption of the counts has to follow the
  // closing tag as a paragraph.
  if (const WinTieLoss* counts = win_tie_loss_of(analysis, indicator)) {
    out << "<tr class=\"wtl\"><th>+ / = / -</th>";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << "<td>" << html_text(win_tie_loss_text(*counts, c)) << "</td>";
    }
    out << "</tr>\n</table>\n<p class=\"note\">" << html_text(win_tie_loss_caption(study, *counts))
        << "</p>\n";
  } else {
    out << "</table>\n";
  }
  // Repeated under every table made while any_uncertain holds, because a table may be read on its
  // own. The note goes out without html_text, so its text has to be valid HTML as it stands.
  if (any_uncertain(analysis)) out << "<p>" << uncertain_note << "</p>\n";
  return out.str();
}

namespace {

// The header has two rows: a configuration's name spans all gap columns, and the column names
// repeat beneath it. Body cells line up only if gap_cells gives as many cells as gap_columns has
// entries: with 2 gap columns and 3 configurations, a row is 1 + 3 * 2 = 7 cells wide. index_html
// calls this only when the objectives include a makespan.
void html_gap_table(std::ostream& out, const Study& study, const StudyAnalysis& analysis) {
  out << "<table class=\"gaps\" id=\"table-gaps\">\n<caption>" << html_text(gap_caption)
      << "</caption>\n<tr><th></th>";
  for (const std::string& configuration : study.configurations) {
    out << "<th colspan=\"" << gap_columns.size() << "\">" << html_text(configuration) << "</th>";
  }
  out << "</tr>\n<tr><th>instance</th>";
  for (std::size_t c = 0; c < study.configurations.size(); ++c) {
    for (const std::string_view column : gap_columns) out << "<th>" << html_text(column) << "</th>";
  }
  out << "</tr>\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << "<tr><td>" << html_text(instance_label(analysis.references[i])) << "</td>";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      for (const std::string& cell : gap_cells(study, analysis, i, c))
        out << "<td>" << cell << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n";
}

// Which of the pair an A12 favours for an indicator of direction `better`: "A", "B" or "-".
const char* favoured(double a12, Better better) {
  // Exactly 0.5 has to be taken out first, since the comparison below would count it as under 0.5
  // and name a side. For example, 0.3 with lower better gives false == false, so "A"; 0.7 with
  // lower better gives true == false, so "B".
  if (a12 == 0.5 || better == Better::neither) return "-";
  return (a12 > 0.5) == (better == Better::higher) ? "A" : "B";
}

void html_instance_tests(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                         std::size_t instance) {
  // The caption and header wait for the first comparison of this instance, so an instance without
  // comparisons gets no empty table; the same flag decides whether there is a table to close.
  bool any = false;
  for (const PairComparison& c : analysis.comparisons) {
    if (c.instance != instance) continue;
    if (!any) {
      out << "<table class=\"tests\">\n<caption>Pairwise two-sided Wilcoxon rank-sum tests "
             "(exact without ties below 50 values a side, otherwise normal with continuity "
             "correction), p adjusted by Holm over the pairs of each indicator; Vargha-Delaney "
             "A12 = P(A &gt; B) + P(A = B) / 2, which favours A above 0.5 for an indicator "
             "where higher is better (HV) and below 0.5 where lower is better (the others)"
             "</caption>\n<tr><th>indicator</th><th>A</th><th>B</th><th>n</th><th>p</th>"
             "<th>Holm p</th><th>A12</th><th>magnitude</th><th>favours</th></tr>\n";
      any = true;
    }
    // Significance goes by the Holm-adjusted p, not the raw one, and strictly below 0.05. With
    // three pairs and a smallest raw p of 0.02, Holm gives 3 * 0.02 = 0.06, so the row stays
    // unmarked although its p column shows 0.02. The row class is coloured by the rule for
    // tr.significant in html_head.
    out << "<tr" << (c.holm_p < 0.05 ? " class=\"significant\"" : "") << "><td>"
        << html_text(indicator_label(c.indicator, study.objectives)) << "</td><td>"
        << html_text(study.configurations[c.first]) << "</td><td>"
        << html_text(study.configurations[c.second]) << "</td><td>" << c.first_count << " / "
        << c.second_count << "</td><td>" << format_number(c.test.p_value, 4) << "</td><td>"
        << (c.holm_p < 0.05 ? "<b>" + format_number(c.holm_p, 4) + "</b>"
                            : format_number(c.holm_p, 4))
        << "</td><td>" << format_number(c.a12, 3) << "</td><td>" << a12_magnitude(c.a12)
        << "</td><td>" << favoured(c.a12, indicator_list[c.indicator].better) << "</td></tr>\n";
  }
  if (any) out << "</table>\n";
}

// One row per configuration: the medians (IQR) of every indicator on one instance.
void html_instance_summary(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                           std::size_t instance) {
  out << "<table class=\"instance\">\n<caption>Median (IQR) per configuration; best in bold, † "
         "not significantly different from the best</caption>\n<tr><th>configuration</th>";
  for (std::size_t i = 0; i < indicator_count; ++i) {
    out << "<th>" << html_text(indicator_label(i, study.objectives)) << "</th>";
  }
  out << "</tr>\n";
  for (std::size_t c = 0; c < study.configurations.size(); ++c) {
    out << "<tr><td>" << html_text(study.configurations[c]) << "</td>";
    for (std::size_t i = 0; i < indicator_count; ++i) {
      // Only quality indicators are compared between configurations, so only they go through
      // cell_of with its best and tied marks. The others show a plain median and interquartile
      // range, or "-" where the analysis has no summary for this configuration.
      if (indicator_list[i].use == IndicatorUse::quality) {
        const Cell cell = cell_of(analysis, instance, c, i);
        out << "<td>" << (cell.best ? "<b>" + cell.text + "</b>" : cell.text)
            << (cell.tied ? " †" : "") << "</td>";
        continue;
      }
      const CellSummary* summary = find_summary(analysis, instance, c, i);
      out << "<td>"
          << (summary == nullptr
                  ? "-"
                  : format_number(summary->summary.median, 6) + " (" +
                        format_number(summary->summary.interquartile_range(), 2) + ")")
          << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n";
}

// What each kind of picture shows, for its caption.
std::string figure_caption(const std::string& name, const Study& study,
                           const StudyAnalysis& analysis) {
  // The kind of picture is told by the prefix of its file name alone, so a new or renamed kind
  // needs its case here or its caption is empty. The order of the two eaf cases does not matter,
  // as "eafdiff_" does not begin with "eaf_"; without a chosen pair in eaf_diff, such a name falls
  // through to the empty caption.
  if (name.starts_with("boxplots_"))
    return "Boxplots of the indicators per configuration (axes of indicators that cannot be "
           "negative start at 0).";
  if (name.starts_with("eafdiff_") && analysis.eaf_diff) {
    return "Attainment differences of " + study.configurations[(*analysis.eaf_diff)[0]] +
           " (blue) and " + study.configurations[(*analysis.eaf_diff)[1]] +
           " (red): where one attains a region with a probability at least " +
           std::to_string(analysis.eaf_diff_percent) + " points higher than the other.";
  }
  if (name.starts_with("eaf_")) {
    // True when no entry is false, so an empty list also counts as every configuration drawn.
    const bool all = std::find(analysis.attainment_drawn.begin(), analysis.attainment_drawn.end(),
                               false) == analysis.attainment_drawn.end();
    return std::string("Empirical attainment surfaces (") +
           (analysis.attainment_extremes ? "best, median and worst" : "medians") + ") of " +
           (all ? "each configuration" : "the chosen configurations") + ".";
  }
  if (name.starts_with("anytime_"))
    return "Median normalised hypervolume against evaluations, with the band of the first and "
           "third quartiles over the runs.";
  if (name.starts_with("gantt_"))
    return "Gantt charts of the schedules at the two ends of the reference set (best " +
           objective_short_name(study, 0) + ", best " + objective_short_name(study, 1) +
           "): machines top to bottom, one box per job.";
  return {};
}

// Text of several lines as HTML: each line escaped as html_text does, the line ends kept.
std::string html_lines(std::string_view text) {
  std::string lines;
  // At the last line find gives npos, which min turns into the text's size. For "a\nb" the first
  // pass writes "a" and the line end and moves start to 2; the second writes "b" with no line end
  // and sets start to 4, which ends the loop. A final line end is kept once, and empty text gives
  // an empty string.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines += html_text(text.substr(start, end - start));
    if (end < text.size()) lines += '\n';
    start = end + 1;
  }
  return lines;
}

// Leaves the body element open; index_html closes it at the end of the page. The class names
// styled here are the ones the other functions write, so rename them together.
void html_head(std::ostream& out) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>karvo study report</title>\n<style>\n"
         "body{font-family:sans-serif;margin:1.5em;max-width:1400px}\n"
         "table{border-collapse:collapse;margin:0.8em 0}\n"
         "td,th{border:1px solid #bbb;padding:0.2em 0.6em;text-align:right}\n"
         "caption{text-align:left;font-weight:bold;padding:0.3em 0}\n"
         "tr.significant td{background:#f3f7ff}\n"
         "figure{margin:0.6em 0}\nfigure img{max-width:100%;border:1px solid #ddd}\n"
         "figcaption{font-size:90%;color:#333}\n.note{font-size:90%}\n"
         ".reading p,.reading li{max-width:60em}\n"
      << front_explorer_style() << "</style>\n</head>\n<body>\n";
}

// The fixed anchors are set elsewhere: normalisation, summary, gaps and files in index_html,
// friedman in html_friedman_tables. Renaming one there means renaming it here.
void html_contents(std::ostream& out, const Study& study) {
  out << "<h2>Contents</h2>\n<ul class=\"contents\">\n"
      << "<li><a href=\"#reading\">How to read this</a></li>\n"
      << "<li><a href=\"#normalisation\">Normalisation</a></li>\n"
      << "<li><a href=\"#summary\">Summary tables, wins, ties and losses</a></li>\n"
      << "<li><a href=\"#gaps\">Gaps</a></li>\n"
      << "<li><a href=\"#friedman\">Friedman tests</a></li>\n<li>Instances<ul>\n";
  for (const std::string& instance : study.instances) {
    out << "<li><a href=\"#" << html_id("instance-", instance) << "\">" << html_text(instance)
        << "</a></li>\n";
  }
  out << "</ul></li>\n<li><a href=\"#files\">Files</a></li>\n</ul>\n";
}

void html_friedman_tables(std::ostream& out, const Study& study, const StudyAnalysis& analysis) {
  // The heading comes before any test of what there is to show, so the contents link has its
  // target even when no ranking could be made and only the reason is printed.
  out << "<h2 id=\"friedman\">Friedman tests</h2>\n";
  if (!analysis.no_ranking_reason.empty()) {
    out << "<p>" << html_text(analysis.no_ranking_reason) << "</p>\n";
  }
  for (const RankingTest& r : analysis.rankings) {
    out << "<table class=\"friedman\"><caption>Friedman test on the per-instance medians of "
        << html_text(indicator_label(r.indicator, study.objectives)) << ": chi-squared "
        << format_number(r.test.statistic, 6) << ", df " << r.test.degrees_of_freedom << ", p "
        << format_number(r.test.p_value, 4) << " over " << r.instances.size()
        << " instances; post-hoc: each configuration's mean rank against the best one's, z = "
           "(R<sub>i</sub> &minus; R<sub>best</sub>) / &radic;(k(k+1)/6N), two-sided normal p, "
           "Holm-adjusted (Dem&scaron;ar's comparison with a control)</caption>\n"
           "<tr><th>configuration</th><th>mean rank</th><th>p vs best</th><th>Holm</th></tr>\n";
    // The arrays of the test are indexed by configuration. The control r.best has no p against
    // itself, so it shows "best" and an empty Holm cell; another configuration flagged in is_best
    // shows "best (tied)" before its p. By the caption's formula, with k = 4, N = 10 and a rank
    // difference of 1.5, z = 1.5 / sqrt(4 * 5 / 60), about 2.60.
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << "<tr><td>" << html_text(study.configurations[c]) << "</td><td>"
          << format_number(r.test.mean_ranks[c], 4) << "</td><td>"
          << (c == r.best
                  ? "best"
                  : (r.is_best[c] ? "best (tied), " : "") + format_number(r.p_vs_best[c], 4))
          << "</td><td>" << (c == r.best ? "" : format_number(r.holm_vs_best[c], 4))
          << "</td></tr>\n";
    }
    out << "</table>\n";
  }
}

bool drawn_in(const InstanceFigures& figures, PictureFormat format) {
  return std::find(figures.formats.begin(), figures.formats.end(), format) != figures.formats.end();
}

// One picture: the PNG shown (or else the SVG), opening the SVG (or else the PNG) full size, and a
// link to each format drawn.
void html_figure(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                 const InstanceFigures& figures, const std::string& name) {
  const std::string file = html_text(name);
  const bool png = drawn_in(figures, PictureFormat::png);
  const bool svg = drawn_in(figures, PictureFormat::svg);
  out << "<figure>";
  // With neither format drawn, the figure keeps its caption but has no image, so the page holds no
  // broken link. The file names carry no folder, so they resolve beside the page itself.
  if (png || svg) {
    out << "<a href=\"" << file << (svg ? ".svg" : ".png") << "\"><img src=\"" << file
        << (png ? ".png" : ".svg") << "\" alt=\"" << file << "\"></a>\n";
  }
  out << "<figcaption>" << html_text(figure_caption(name, study, analysis));
  // Runs over picture_formats rather than the formats of these figures, which keeps the links in
  // one order on the whole page and gives one link per format even if it is listed twice.
  for (const VariantInfo<PictureFormat>& format : picture_formats) {
    if (!drawn_in(figures, format.value)) continue;
    std::string shown(format.word);
    // toupper is undefined for negative values other than EOF, which a plain char may hold, hence
    // the cast to unsigned char first.
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out << " <a href=\"" << file << "." << format.word << "\">" << shown << "</a>";
  }
  out << "</figcaption></figure>\n";
}

void html_instance_section(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                           const std::vector<InstanceFigures>& figures, std::size_t i) {
  out << "<h2 id=\"" << html_id("instance-", study.instances[i]) << "\">Instance "
      << html_text(instance_label(analysis.references[i])) << "</h2>\n";
  html_instance_summary(out, study, analysis, i);
  html_instance_tests(out, study, analysis, i);
  out << front_explorer_html(study, analysis, i);
  // Figures are matched by the instance's name, not by position, so the list may be in any order
  // and may lack instances; one without figures just gets no pictures.
  for (const InstanceFigures& instance : figures) {
    if (instance.instance != study.instances[i]) continue;
    for (const std::string& name : instance.names)
      html_figure(out, study, analysis, instance, name);
  }
}

}  // namespace

std::string index_html(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options, const std::vector<std::string>& files,
                       const std::vector<InstanceFigures>& figures) {
  std::ostringstream out;
  html_head(out);
  out << "<h1>Study report</h1>\n<p>" << study.runs.size() << " runs, " << study.instances.size()
      << " instances, " << study.configurations.size() << " configurations, from";
  // Folders from results_folder_count onwards are the imported ones, so the results folders must
  // come first in the list: with a count of 2 and three folders, only the third is marked.
  for (std::size_t f = 0; f < study.folders.size(); ++f) {
    out << " <code>" << html_text(study.folders[f].string()) << "</code>"
        << (f >= study.results_folder_count ? " (imported)" : "");
  }
  out << ".</p>\n";
  // What the study lacks of its plans, first, as the terminal says it.
  if (!analysis.completeness.empty()) {
    out << "<pre class=\"note\">";
    for (const std::string& line : analysis.completeness) out << html_text(line) << '\n';
    out << "</pre>\n";
  }
  for (const std::string& line : study_facts(study)) out << "<p>" << html_text(line) << "</p>\n";
  html_contents(out, study);
  write_reading_guide(out, analysis);
  out << "<h2 id=\"normalisation\">Normalisation</h2>\n<pre>";
  // The bounds table is laid out as plain text, so it is written to a stream of its own and
  // escaped as a whole before it enters the pre element, which keeps its spacing.
  std::ostringstream bounds;
  format_bounds_table(bounds, study, analysis, options);
  out << html_lines(bounds.str()) << "</pre>\n";
  for (const std::string& note : study_notes(study, analysis)) {
    out << "<p class=\"note\">" << html_text(note) << "</p>\n";
  }
  out << "<h2 id=\"summary\">Summary tables</h2>\n";
  for (const std::size_t indicator : quality_indicators)
    out << html_table(study, analysis, indicator);
  out << "<h2 id=\"gaps\">Gaps</h2>\n";
  // The heading above stands in both cases, so the contents link to the gaps works for studies
  // without a makespan too.
  if (makespan_position(study)) {
    html_gap_table(out, study, analysis);
  } else {
    out << "<p>The objectives have no makespan, whose bounds the gaps are to.</p>\n";
  }
  html_friedman_tables(out, study, analysis);
  // Written once, ahead of the instance sections, because their explorers share these labels and
  // colours.
  out << explorer_configurations_html(study, analysis);
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    html_instance_section(out, study, analysis, figures, i);
  }
  out << "<h2 id=\"files\">Files</h2>\n<ul>\n";
  for (const std::string& file : files) {
    out << "<li><a href=\"" << html_text(file) << "\">" << html_text(file) << "</a></li>\n";
  }
  // The script stands after all sections because an inline script runs as soon as the parser
  // reaches it, and the explorers' elements must exist by then. It goes in unescaped, since HTML
  // entities are not decoded inside a script element; for the same reason it must not contain a
  // closing script tag.
  out << "</ul>\n<script>\n" << front_explorer_script() << "</script>\n</body>\n</html>\n";
  return out.str();
}

}  // namespace karvo

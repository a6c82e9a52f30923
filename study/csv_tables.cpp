/*
 * Writes the results of a study as CSV text, each function building one table in memory and
 * returning it whole. The analysis refers to instances, configurations and runs by index, and
 * these functions turn the indices into names through the study, so both must come from the same
 * data. Names go through csv_field and optional values through csv_number, which gives a missing
 * one as NA. The header is a fixed string written apart from the rows, so a column added, dropped
 * or moved must change in both places.
 */
#include "study/csv_tables.hpp"

#include <sstream>

#include "study/bounds_file.hpp"
#include "study/cell_text.hpp"
#include "study/text_escaping.hpp"

namespace karvo {

namespace {

std::string csv_number(const std::optional<double>& value) {
  return value ? format_number(*value, 10) : "NA";
}

// Exactly, so that bounds.csv read back gives the same bounds.
std::string exact_number(double value) {
  // Seventeen significant digits are enough to bring any IEEE double back unchanged; the ten
  // digits of csv_number are not.
  return format_number(value, 17);
}

}  // namespace

std::string indicators_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "folder,run,instance,configuration,fun_type,population,replication,front_file,indicator,"
         "value\n";
  for (const RunIndicators& indicators : analysis.runs) {
    const StudyRun& run = study.runs[indicators.run];
    // An imported run has no record: no run number, type or population of the sweep's.
    const std::optional<RunRecord>& record = run.record;
    // The columns shared by a run's rows are built once and put before each indicator; the prefix
    // ends in a comma, ready for the indicator's name.
    const std::string prefix =
        csv_field(study.folders[run.folder].string()) + "," +
        (record ? std::to_string(record->run) : "NA") + "," + csv_field(run.instance) + "," +
        csv_field(study.configurations[run.configuration]) + "," +
        (record ? std::to_string(record->fun_type) : "NA") + "," +
        (record ? std::to_string(record->population) : "NA") + "," +
        std::to_string(run.replication) + "," + csv_field(run.front_file) + ",";
    for (std::size_t i = 0; i < indicator_count; ++i) {
      // Only a gap without a value loses its row. Another indicator without a value keeps it, with
      // NA, so a reader can tell that the run was there.
      if (indicator_list[i].use == IndicatorUse::gap && !indicators.values[i])
        continue;  // gaps exist where a bound is known
      out << prefix << indicator_name(i, study.objectives) << ","
          << csv_number(indicators.values[i]) << '\n';
    }
  }
  return out.str();
}

std::string summary_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "instance,configuration,indicator,n,median,q1,q3,iqr,mean,sd,best,worst\n";
  for (const CellSummary& cell : analysis.summaries) {
    const SampleSummary& s = cell.summary;
    // Decides which extreme is the best one: with values from 0.2 to 0.8, best is 0.8 and worst
    // 0.2 when higher is better, and the other way round otherwise. An indicator without a
    // direction is therefore written as if lower were better.
    const bool higher = indicator_list[cell.indicator].better == Better::higher;
    out << csv_field(study.instances[cell.instance]) << ","
        << csv_field(study.configurations[cell.configuration]) << ","
        << indicator_name(cell.indicator, study.objectives) << "," << s.count << ","
        << csv_number(s.median) << "," << csv_number(s.first_quartile) << ","
        << csv_number(s.third_quartile) << "," << csv_number(s.interquartile_range()) << ","
        << csv_number(s.mean) << "," << csv_number(s.standard_deviation) << ","
        << csv_number(higher ? s.maximum : s.minimum) << ","
        << csv_number(higher ? s.minimum : s.maximum) << '\n';
  }
  return out.str();
}

std::string tests_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "instance,indicator,configuration_a,configuration_b,n_a,n_b,w,p_value,exact,p_holm,a12,"
         "magnitude,significant\n";
  for (const PairComparison& c : analysis.comparisons) {
    out << csv_field(study.instances[c.instance]) << ","
        << indicator_name(c.indicator, study.objectives) << ","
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
    // The columns of the whole test, from instances to p_value, are repeated for each
    // configuration, so a reader must not count them once per row. The per-configuration vectors
    // of the test are indexed by the study's configuration index and need an entry for each.
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << indicator_name(r.indicator, study.objectives) << "," << r.instances.size() << ","
          << csv_number(r.test.statistic) << "," << r.test.degrees_of_freedom << ","
          << csv_number(r.test.p_value) << "," << csv_field(study.configurations[c]) << ","
          << csv_number(r.test.mean_ranks[c]) << "," << (r.is_best[c] ? "TRUE" : "FALSE") << ","
          << (c == r.best ? "NA" : csv_number(r.p_vs_best[c])) << ","
          << (c == r.best ? "NA" : csv_number(r.holm_vs_best[c])) << '\n';
    }
  }
  return out.str();
}

std::string win_tie_loss_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "indicator,configuration,control,control_chosen,wins,ties,losses\n";
  for (const WinTieLoss& counts : analysis.win_tie_loss) {
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      // The control is not counted against itself; it appears by name in the rows of the others.
      if (c == counts.control) continue;
      out << indicator_name(counts.indicator, study.objectives) << ","
          << csv_field(study.configurations[c]) << ","
          << csv_field(study.configurations[counts.control]) << ","
          << (counts.chosen ? "TRUE" : "FALSE") << "," << counts.counts[c][0] << ","
          << counts.counts[c][1] << "," << counts.counts[c][2] << '\n';
    }
  }
  return out.str();
}

std::string anytime_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "instance,configuration,evaluations,runs,median,q1,q3\n";
  // The position in anytime is the instance's index. Going by the size of anytime itself leaves
  // just the header when there are no curves.
  for (std::size_t i = 0; i < analysis.anytime.size(); ++i) {
    for (const AnytimeCurve& curve : analysis.anytime[i]) {
      for (const AnytimePoint& point : curve.points) {
        out << csv_field(study.instances[i]) << ","
            << csv_field(study.configurations[curve.configuration]) << "," << point.evaluations
            << "," << point.runs << "," << csv_number(point.median) << ","
            << csv_number(point.first_quartile) << "," << csv_number(point.third_quartile) << '\n';
      }
    }
  }
  return out.str();
}

std::string bounds_csv(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options) {
  std::ostringstream out;
  out << "instance,reference,reference_points," << bounds_value_columns(study.objectives)
      << ",hv_reference,best_known,lower_bound,best_known_uncertain,bounds_from,"
         "reference_hypervolume\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    const InstanceReference& r = analysis.references[i];
    out << csv_field(r.instance) << ","
        << csv_field(r.reference_file.empty() ? "union" : r.reference_file.string()) << ","
        << r.reference_set.size() << ",";
    if (r.bounds) {
      // The order, ideal point before nadir and x before y, has to match the names that
      // bounds_value_columns puts in the header.
      out << exact_number(r.bounds->ideal.x) << "," << exact_number(r.bounds->ideal.y) << ","
          << exact_number(r.bounds->nadir.x) << "," << exact_number(r.bounds->nadir.y) << ",";
    } else {
      // Four NA keep the row as long as the header; parse_csv_table refuses a row with another
      // number of fields.
      out << "NA,NA,NA,NA,";
    }
    out << csv_number(options.hv_reference) << ","
        << (r.taillard != nullptr ? std::to_string(r.taillard->best_known) : "NA") << ","
        << (r.lower_bound ? std::to_string(*r.lower_bound) : "NA") << ","
        << (r.taillard == nullptr ? "NA" : (r.taillard->best_known_uncertain() ? "TRUE" : "FALSE"))
        << "," << csv_field(r.bounds_from_file ? options.bounds_file.string() : "reference set")
        << ","
        << (r.bounds ? csv_number(hypervolume(r.normalised_set,
                                              {options.hv_reference, options.hv_reference}))
                     : "NA")
        << '\n';
  }
  return out.str();
}

}  // namespace karvo

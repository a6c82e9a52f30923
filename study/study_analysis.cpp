#include "study/study_analysis.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "results/front_file.hpp"

namespace karvo {

namespace {

constexpr double significance_level = 0.05;

// runs_of[instance][configuration]: indices into Study::runs.
using RunGroups = std::vector<std::vector<std::vector<std::size_t>>>;

RunGroups group_runs(const Study& study) {
  RunGroups groups(study.instances.size(),
                   std::vector<std::vector<std::size_t>>(study.configurations.size()));
  std::map<std::string, std::size_t> instance_index;
  for (std::size_t i = 0; i < study.instances.size(); ++i) instance_index[study.instances[i]] = i;
  for (std::size_t r = 0; r < study.runs.size(); ++r) {
    const StudyRun& run = study.runs[r];
    groups[instance_index.at(run.instance)][run.configuration].push_back(r);
  }
  return groups;
}

std::optional<std::vector<FrontPoint>> read_reference_file(const std::filesystem::path& path) {
  const std::optional<std::string> text = read_file_or_report(path.string());
  if (!text) return std::nullopt;
  std::vector<FrontPoint> points;
  if (const std::string problem = parse_front(*text, points); !problem.empty()) {
    report_problem(path.string(), problem);
    return std::nullopt;
  }
  if (points.empty()) {
    report_problem(path.string(), "holds no point; the union of the fronts is used");
    return std::nullopt;
  }
  return points;
}

RunIndicators indicators_of(const StudyRun& run, std::size_t index,
                            const InstanceReference& reference, double hv_reference) {
  IndicatorInputs inputs;
  inputs.front = run.points;
  if (!run.points.empty()) inputs.best = ideal_point(run.points);
  inputs.hv_reference = hv_reference;
  inputs.taillard = reference.taillard;
  std::vector<Point2D> front;
  std::vector<Point2D> reference_set;
  if (reference.bounds) {
    inputs.normalised = true;
    front = normalise(run.points, *reference.bounds);
    reference_set = normalise(reference.reference_set, *reference.bounds);
    inputs.normalised_front = front;
    inputs.normalised_reference = reference_set;
  }
  RunIndicators result;
  result.run = index;
  for (std::size_t i = 0; i < indicator_count; ++i) {
    result.values[i] = indicator_list[i].value(inputs);
  }
  return result;
}

bool better_than(double a, double b, Better better) {
  return better == Better::higher ? a > b : a < b;
}

void compare_pairs(const Study& study, StudyAnalysis& analysis, std::size_t instance,
                   std::size_t indicator) {
  const std::size_t first_new = analysis.comparisons.size();
  const std::size_t configurations = study.configurations.size();
  for (std::size_t a = 0; a < configurations; ++a) {
    const std::vector<double> x = indicator_sample(study, analysis, instance, a, indicator);
    for (std::size_t b = a + 1; b < configurations; ++b) {
      const std::vector<double> y = indicator_sample(study, analysis, instance, b, indicator);
      if (x.empty() || y.empty()) continue;
      if (x.size() < 2 || y.size() < 2) {
        analysis.too_few_replications = true;
        continue;
      }
      PairComparison comparison;
      comparison.instance = instance;
      comparison.indicator = indicator;
      comparison.first = a;
      comparison.second = b;
      comparison.first_count = x.size();
      comparison.second_count = y.size();
      comparison.test = rank_sum_test(x, y);
      comparison.a12 = vargha_delaney_a12(x, y);
      analysis.comparisons.push_back(comparison);
    }
  }
  std::vector<double> p_values;
  for (std::size_t c = first_new; c < analysis.comparisons.size(); ++c) {
    p_values.push_back(analysis.comparisons[c].test.p_value);
  }
  const std::vector<double> adjusted = holm_adjust(p_values);
  for (std::size_t c = first_new; c < analysis.comparisons.size(); ++c) {
    analysis.comparisons[c].holm_p = adjusted[c - first_new];
  }
}

const PairComparison* find_comparison(const StudyAnalysis& analysis, std::size_t instance,
                                      std::size_t indicator, std::size_t a, std::size_t b) {
  if (a > b) std::swap(a, b);
  for (const PairComparison& comparison : analysis.comparisons) {
    if (comparison.instance == instance && comparison.indicator == indicator &&
        comparison.first == a && comparison.second == b) {
      return &comparison;
    }
  }
  return nullptr;
}

BestMarks mark_best(const Study& study, const StudyAnalysis& analysis, std::size_t instance,
                    std::size_t indicator) {
  BestMarks marks;
  marks.tied_with_best.assign(study.configurations.size(), false);
  const Better better = indicator_list[indicator].better;
  for (std::size_t c = 0; c < study.configurations.size(); ++c) {
    const CellSummary* cell = find_summary(analysis, instance, c, indicator);
    if (cell == nullptr) continue;
    if (!marks.best ||
        better_than(cell->summary.median,
                    find_summary(analysis, instance, *marks.best, indicator)->summary.median,
                    better)) {
      marks.best = c;
    }
  }
  if (!marks.best) return marks;
  for (std::size_t c = 0; c < study.configurations.size(); ++c) {
    if (c == *marks.best) {
      marks.tied_with_best[c] = true;
      continue;
    }
    const PairComparison* comparison =
        find_comparison(analysis, instance, indicator, c, *marks.best);
    marks.tied_with_best[c] = comparison != nullptr && comparison->holm_p >= significance_level;
  }
  return marks;
}

std::optional<RankingTest> rank_configurations(const Study& study, const StudyAnalysis& analysis,
                                               std::size_t indicator) {
  const std::size_t k = study.configurations.size();
  if (k < 2) return std::nullopt;
  RankingTest ranking;
  ranking.indicator = indicator;
  std::vector<std::vector<double>> blocks;
  const double sign = indicator_list[indicator].better == Better::higher ? -1.0 : 1.0;
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    std::vector<double> block;
    for (std::size_t c = 0; c < k; ++c) {
      const CellSummary* cell = find_summary(analysis, i, c, indicator);
      if (cell != nullptr) block.push_back(sign * cell->summary.median);
    }
    if (block.size() != k) continue;
    blocks.push_back(block);
    ranking.instances.push_back(i);
  }
  if (blocks.empty()) return std::nullopt;
  ranking.test = friedman_test(blocks);
  const std::vector<double>& ranks = ranking.test.mean_ranks;
  ranking.best =
      static_cast<std::size_t>(std::min_element(ranks.begin(), ranks.end()) - ranks.begin());
  ranking.p_vs_best = rank_comparisons_with_control(ranks, ranking.best, blocks.size());
  std::vector<double> others;
  for (std::size_t c = 0; c < k; ++c) {
    if (c != ranking.best) others.push_back(ranking.p_vs_best[c]);
  }
  const std::vector<double> adjusted = holm_adjust(others);
  ranking.holm_vs_best.assign(k, 1.0);
  for (std::size_t c = 0, o = 0; c < k; ++c) {
    if (c != ranking.best) ranking.holm_vs_best[c] = adjusted[o++];
  }
  return ranking;
}

std::vector<AnytimeCurve> anytime_curves(const Study& study, const InstanceReference& reference,
                                         const std::vector<std::vector<std::size_t>>& groups,
                                         double hv_reference) {
  std::vector<AnytimeCurve> curves;
  if (!reference.bounds) return curves;
  for (std::size_t c = 0; c < groups.size(); ++c) {
    std::map<std::int64_t, std::vector<double>> values;
    for (const std::size_t r : groups[c]) {
      for (const Snapshot& snapshot : study.runs[r].snapshots) {
        const std::vector<Point2D> points = normalise(snapshot.points, *reference.bounds);
        values[snapshot.evaluations].push_back(hypervolume(points, {hv_reference, hv_reference}));
      }
    }
    if (values.empty()) continue;
    AnytimeCurve curve{c, {}};
    for (const auto& [evaluations, sample] : values) {
      curve.points.emplace_back(evaluations, summarise(sample).median);
    }
    curves.push_back(std::move(curve));
  }
  return curves;
}

std::vector<std::vector<Point2D>> raw_fronts(const Study& study,
                                             const std::vector<std::size_t>& runs) {
  std::vector<std::vector<Point2D>> fronts;
  for (const std::size_t r : runs) {
    std::vector<Point2D> front;
    for (const FrontPoint& point : study.runs[r].points) {
      front.push_back({static_cast<double>(point.makespan), static_cast<double>(point.tardiness)});
    }
    fronts.push_back(std::move(front));
  }
  return fronts;
}

InstanceAttainment attainment_of(const Study& study,
                                 const std::vector<std::vector<std::size_t>>& groups,
                                 const std::optional<std::array<std::size_t, 2>>& pair,
                                 int difference_percent) {
  InstanceAttainment attainment;
  std::vector<std::vector<std::vector<Point2D>>> fronts;
  for (const std::vector<std::size_t>& runs : groups) {
    fronts.push_back(raw_fronts(study, runs));
    const int count = static_cast<int>(runs.size());
    attainment.run_counts.push_back(count);
    attainment.surfaces.push_back(
        count == 0 ? std::vector<std::vector<Point2D>>(3)
                   : attainment_surfaces(fronts.back(), best_median_worst_levels(count)));
  }
  if (pair) {
    Point2D limit{0.0, 0.0};
    for (const std::size_t c : *pair) {
      for (const auto& front : fronts[c]) {
        for (const Point2D& point : front) {
          limit.x = std::max(limit.x, point.x);
          limit.y = std::max(limit.y, point.y);
        }
      }
    }
    limit = {limit.x * 1.05 + 1.0, limit.y * 1.05 + 1.0};
    attainment.differences =
        attainment_differences(fronts[(*pair)[0]], fronts[(*pair)[1]], difference_percent, limit);
  }
  return attainment;
}

}  // namespace

std::vector<InstanceReference> build_references(const Study& study, const StudyOptions& options) {
  std::vector<InstanceReference> references;
  for (const std::string& instance : study.instances) {
    InstanceReference reference;
    reference.instance = instance;
    reference.taillard = find_taillard(instance);
    std::vector<FrontPoint> points;
    if (const auto file = options.reference_files.find(instance);
        file != options.reference_files.end()) {
      if (auto read = read_reference_file(file->second)) {
        points = std::move(*read);
        reference.reference_file = file->second;
      }
    }
    if (reference.reference_file.empty()) {
      for (const StudyRun& run : study.runs) {
        if (run.instance == instance)
          points.insert(points.end(), run.points.begin(), run.points.end());
      }
    }
    reference.reference_set = nondominated_points(points);
    if (!reference.reference_set.empty()) reference.bounds = bounds_of(reference.reference_set);
    references.push_back(std::move(reference));
  }
  for (const auto& [instance, file] : options.reference_files) {
    if (std::find(study.instances.begin(), study.instances.end(), instance) ==
        study.instances.end()) {
      report_problem(file.string(), "--reference: the study has no instance '" + instance + "'");
    }
  }
  return references;
}

std::vector<double> indicator_sample(const Study& study, const StudyAnalysis& analysis,
                                     std::size_t instance, std::size_t configuration,
                                     std::size_t indicator) {
  std::vector<double> sample;
  const std::string& name = study.instances[instance];
  for (const RunIndicators& run : analysis.runs) {
    const StudyRun& study_run = study.runs[run.run];
    if (study_run.configuration != configuration || study_run.instance != name) continue;
    if (run.values[indicator]) sample.push_back(*run.values[indicator]);
  }
  return sample;
}

const CellSummary* find_summary(const StudyAnalysis& analysis, std::size_t instance,
                                std::size_t configuration, std::size_t indicator) {
  for (const CellSummary& cell : analysis.summaries) {
    if (cell.instance == instance && cell.configuration == configuration &&
        cell.indicator == indicator) {
      return &cell;
    }
  }
  return nullptr;
}

StudyAnalysis analyse_study(const Study& study, const StudyOptions& options) {
  StudyAnalysis analysis;
  analysis.references = build_references(study, options);
  analysis.eaf_diff_percent = options.eaf_diff_percent;
  if (options.eaf_diff) {
    std::array<std::size_t, 2> pair{};
    bool known = true;
    for (std::size_t side = 0; side < 2; ++side) {
      const auto found = std::find(study.configurations.begin(), study.configurations.end(),
                                   (*options.eaf_diff)[side]);
      if (found == study.configurations.end()) {
        report_problem("--eaf-diff",
                       "no configuration '" + (*options.eaf_diff)[side] + "' in the study");
        known = false;
      } else {
        pair[side] = static_cast<std::size_t>(found - study.configurations.begin());
      }
    }
    if (known) analysis.eaf_diff = pair;
  }
  const RunGroups groups = group_runs(study);
  std::map<std::string, std::size_t> instance_index;
  for (std::size_t i = 0; i < study.instances.size(); ++i) instance_index[study.instances[i]] = i;
  for (std::size_t r = 0; r < study.runs.size(); ++r) {
    const InstanceReference& reference =
        analysis.references[instance_index.at(study.runs[r].instance)];
    analysis.runs.push_back(indicators_of(study.runs[r], r, reference, options.hv_reference));
  }
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      for (std::size_t indicator = 0; indicator < indicator_count; ++indicator) {
        std::vector<double> sample;
        for (const std::size_t r : groups[i][c]) {
          if (analysis.runs[r].values[indicator])
            sample.push_back(*analysis.runs[r].values[indicator]);
        }
        if (!sample.empty()) analysis.summaries.push_back({i, c, indicator, summarise(sample)});
      }
    }
  }
  analysis.marks.resize(study.instances.size());
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    for (std::size_t indicator = 0; indicator < indicator_count; ++indicator) {
      if (indicator_list[indicator].better != Better::neither) {
        compare_pairs(study, analysis, i, indicator);
      }
    }
    for (const std::size_t indicator : quality_indicators) {
      analysis.marks[i].push_back(mark_best(study, analysis, i, indicator));
    }
    analysis.anytime.push_back(
        anytime_curves(study, analysis.references[i], groups[i], options.hv_reference));
    analysis.attainment.push_back(
        attainment_of(study, groups[i], analysis.eaf_diff, options.eaf_diff_percent));
  }
  for (const std::size_t indicator : quality_indicators) {
    if (auto ranking = rank_configurations(study, analysis, indicator)) {
      analysis.rankings.push_back(std::move(*ranking));
    }
  }
  return analysis;
}

}  // namespace karvo

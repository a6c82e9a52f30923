/*
 * Turns the runs of a study into indicator values, summaries, tests and data for pictures. Control
 * starts in read_study_inputs, which resolves files and labels from the options into a StudyInputs
 * and reports what it cannot resolve; analyse_study then passes one StudyAnalysis through a fixed
 * order of stages, each adding vectors that later stages read. Instances, configurations,
 * indicators and runs are referred to by position, so the order of those vectors is part of their
 * meaning. Missing data travels as an unset optional, an absent cell or a null lookup, and the
 * stages leave it out rather than count it as zero.
 */
#include "study/study_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <set>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "study/bounds_file.hpp"
#include "study/configuration_colours.hpp"
#include "study/point_sets.hpp"
#include "study/taillard_references.hpp"

namespace karvo {

namespace {

// Shared by the marks of the best, the win counts and the check of sample sizes. A Holm-adjusted p
// of exactly 0.05 counts as not significant: mark_best ties at >= and count_wins needs <.
constexpr double significance_level = 0.05;

// runs_of[instance][configuration]: indices into Study::runs.
using RunGroups = std::vector<std::vector<std::vector<std::size_t>>>;

std::map<std::string, std::size_t> instance_positions(const Study& study) {
  std::map<std::string, std::size_t> positions;
  // A name listed twice would keep its last position, and the runs of both would gather there.
  for (std::size_t i = 0; i < study.instances.size(); ++i) positions[study.instances[i]] = i;
  return positions;
}

// Every instance and configuration pair gets a list, empty when it has no run, so callers can
// index without checking. Within a list the run indices rise, since the runs are visited in order.
RunGroups group_runs(const Study& study) {
  RunGroups groups(study.instances.size(),
                   std::vector<std::vector<std::size_t>>(study.configurations.size()));
  const std::map<std::string, std::size_t> instance_index = instance_positions(study);
  for (std::size_t r = 0; r < study.runs.size(); ++r) {
    const StudyRun& run = study.runs[r];
    // at() throws std::out_of_range for a run whose instance the study does not list, while the
    // configuration index is used unchecked and must be below the number of configurations.
    groups[instance_index.at(run.instance)][run.configuration].push_back(r);
  }
  return groups;
}

// Pools the points of all sets in the file into one list, which may still hold dominated or
// repeated points; read_study_inputs filters them. A file that reads well but holds no point is
// reported and counts as a failure.
std::optional<std::vector<Point2D>> read_reference_file(const std::filesystem::path& path) {
  const std::optional<std::vector<PointSet>> sets = read_point_set_file(path);
  if (!sets) return std::nullopt;
  std::vector<Point2D> points;
  for (const PointSet& set : *sets)
    points.insert(points.end(), set.points.begin(), set.points.end());
  if (points.empty()) {
    report_problem(path.string(), "--reference: holds no point");
    return std::nullopt;
  }
  return points;
}

// Collects what the indicators may need into one IndicatorInputs, then evaluates the whole
// indicator list on it. Inputs that do not exist, such as a best point of an empty front or a
// normalised front without bounds, stay unset, and the result keeps a slot for every indicator.
RunIndicators indicators_of(const StudyRun& run, std::size_t index,
                            const InstanceReference& reference, double hv_reference,
                            std::optional<int> makespan) {
  IndicatorInputs inputs;
  inputs.front = run.points;
  inputs.makespan_position = makespan;
  // The best point takes the minimum of each coordinate separately, so it need not be a point of
  // the run: (10, 5) and (8, 9) give (8, 5).
  if (!run.points.empty()) {
    Point2D best = run.points.front();
    for (const Point2D& point : run.points)
      best = {std::min(best.x, point.x), std::min(best.y, point.y)};
    inputs.best = best;
  }
  inputs.hv_reference = hv_reference;
  inputs.taillard = reference.taillard;
  if (reference.lower_bound) inputs.lower_bound = static_cast<double>(*reference.lower_bound);
  // Declared outside the branch so that it lives through the indicator loop, even if the inputs
  // only refer to it.
  std::vector<Point2D> front;
  if (reference.bounds) {
    inputs.normalised = true;
    front = normalise(run.points, *reference.bounds);
    inputs.normalised_front = front;
    inputs.normalised_reference = reference.normalised_set;
  }
  RunIndicators result;
  result.run = index;
  for (std::size_t i = 0; i < indicator_count; ++i) {
    const std::optional<double> value = indicator_list[i].value(inputs);
    // An infinite or NaN value is stored as missing, which keeps it out of the samples that are
    // later sorted, ranked and averaged.
    if (value && std::isfinite(*value)) result.values[i] = value;
  }
  return result;
}

// Strict in both directions, so an equal value is not better and a search keeps the first one it
// met. Any direction other than higher is compared as lower.
bool better_than(double a, double b, Better better) {
  return better == Better::higher ? a > b : a < b;
}

// The smallest two-sided p-value a rank-sum test of samples of m and n values can give:
// 2 / C(m + n, m), the two most extreme orders.
double smallest_rank_sum_p(std::size_t m, std::size_t n) {
  double orders = 1.0;
  // Builds the binomial coefficient factor by factor with the smaller size as its lower index. For
  // 4 and 4 values the product runs 5, 15, 35, 70, so the smallest p is 2 / 70, about 0.029; for 3
  // and 3 it runs 4, 10, 20 and gives 0.1.
  for (std::size_t i = 1; i <= std::min(m, n); ++i) {
    orders = orders * static_cast<double>(m + n - std::min(m, n) + i) / static_cast<double>(i);
  }
  // The cap matters when a size is 0: the loop does not run, orders stays 1 and the quotient would
  // be 2.
  return std::min(1.0, 2.0 / orders);
}

// Appends the tests of one instance and indicator to analysis.comparisons, then adjusts just those
// p-values together. It reads analysis.runs, so measure_runs must have filled it.
void compare_pairs(const Study& study, StudyAnalysis& analysis,
                   const std::vector<std::vector<std::size_t>>& groups, std::size_t instance,
                   std::size_t indicator) {
  // Marks where this family of tests begins. Holm's adjustment depends on how many p-values it is
  // given, so comparisons of other instances and indicators must stay out; four configurations
  // give at most six.
  const std::size_t first_new = analysis.comparisons.size();
  const std::size_t configurations = study.configurations.size();
  std::vector<std::vector<double>> samples(configurations);
  // A run without a value for this indicator is skipped, so first_count and second_count below
  // count values and can be less than the number of runs.
  for (std::size_t c = 0; c < configurations; ++c) {
    for (const std::size_t r : groups[c]) {
      if (analysis.runs[r].values[indicator])
        samples[c].push_back(*analysis.runs[r].values[indicator]);
    }
  }
  for (std::size_t a = 0; a < configurations; ++a) {
    const std::vector<double>& x = samples[a];
    // Starting at a + 1 visits each pair once and stores the lower configuration as first, the
    // order find_comparison searches for.
    for (std::size_t b = a + 1; b < configurations; ++b) {
      const std::vector<double>& y = samples[b];
      if (x.empty() || y.empty()) continue;
      // A single value is too little for a test, so the pair gets no comparison and only the flag
      // records it. An empty sample is passed over above without setting the flag.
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
      comparison.a12 = comparison.test.a12;
      analysis.comparisons.push_back(comparison);
    }
  }
  std::vector<double> p_values;
  for (std::size_t c = first_new; c < analysis.comparisons.size(); ++c) {
    p_values.push_back(analysis.comparisons[c].test.p_value);
  }
  const std::vector<double> adjusted = holm_adjust(p_values);
  // adjusted starts at 0 for the first comparison of this family, hence the offset by first_new.
  for (std::size_t c = first_new; c < analysis.comparisons.size(); ++c) {
    analysis.comparisons[c].holm_p = adjusted[c - first_new];
  }
}

// The first pass finds the best median, the second compares every configuration with the one that
// holds it. The tests must be done and Holm-adjusted by then, since the second pass reads holm_p.
BestMarks mark_best(const Study& study, const StudyAnalysis& analysis, std::size_t instance,
                    std::size_t indicator) {
  BestMarks marks;
  const std::size_t k = study.configurations.size();
  marks.is_best.assign(k, false);
  marks.tied_with_best.assign(k, false);
  const Better better = indicator_list[indicator].better;
  std::optional<double> best_median;
  for (std::size_t c = 0; c < k; ++c) {
    const CellSummary* cell = find_summary(analysis, instance, c, indicator);
    if (cell == nullptr) continue;
    // The strict comparison makes the first configuration with the best median the one the others
    // are tested against, even if several share that median.
    if (!best_median || better_than(cell->summary.median, *best_median, better)) {
      best_median = cell->summary.median;
      marks.best = c;
    }
  }
  // No configuration has a value here: best stays unset and all flags false.
  if (!marks.best) return marks;
  for (std::size_t c = 0; c < k; ++c) {
    const CellSummary* cell = find_summary(analysis, instance, c, indicator);
    if (cell == nullptr) continue;
    // Exact equality works because best_median is a copy of one of these same stored medians;
    // every configuration that shares it is marked best without looking at a test.
    if (cell->summary.median == *best_median) {
      marks.is_best[c] = true;
      marks.tied_with_best[c] = true;
      continue;
    }
    const PairComparison* comparison =
        find_comparison(analysis, instance, indicator, c, *marks.best);
    // Without a comparison, as when a sample held one value, the configuration is not marked as
    // tied: a missing test is no evidence of a tie.
    marks.tied_with_best[c] = comparison != nullptr && comparison->holm_p >= significance_level;
  }
  return marks;
}

// Per instance with a median for every configuration: the medians, signed so that lower is
// better.
struct MedianBlocks {
  // blocks[j] belongs to the instance at position instances[j] and holds one value per
  // configuration, in configuration order.
  std::vector<std::vector<double>> blocks;
  std::vector<std::size_t> instances;
};

MedianBlocks median_blocks(const Study& study, const StudyAnalysis& analysis,
                           std::size_t indicator) {
  MedianBlocks result;
  const std::size_t k = study.configurations.size();
  // Ranking puts the smallest value first, so indicators to maximise are negated: medians 0.8 and
  // 0.6 become -0.8 and -0.6, and 0.8 gets rank 1.
  const double sign = indicator_list[indicator].better == Better::higher ? -1.0 : 1.0;
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    std::vector<double> block;
    for (std::size_t c = 0; c < k; ++c) {
      const CellSummary* cell = find_summary(analysis, i, c, indicator);
      if (cell != nullptr && std::isfinite(cell->summary.median)) {
        block.push_back(sign * cell->summary.median);
      }
    }
    // A missing median shortens the block and shifts the values after it, so they would be ranked
    // under the wrong configuration. The whole instance is dropped instead.
    if (block.size() != k) continue;
    result.blocks.push_back(std::move(block));
    result.instances.push_back(i);
  }
  return result;
}

// Averages the ranks each configuration has within the blocks. Unlike rank_configurations it also
// accepts a single block, which lets count_wins choose a control in a study of one instance.
std::vector<double> mean_ranks(const MedianBlocks& medians, std::size_t k) {
  std::vector<double> ranks(k, 0.0);
  for (const std::vector<double>& block : medians.blocks) {
    const std::vector<double> block_ranks = average_ranks(block);
    for (std::size_t c = 0; c < k; ++c) ranks[c] += block_ranks[c];
  }
  // Dividing by at least 1 avoids 0 / 0 when there is no block. All ranks are then 0, and
  // count_wins picks the configuration at position 0.
  for (double& rank : ranks)
    rank /= static_cast<double>(std::max<std::size_t>(1, medians.blocks.size()));
  return ranks;
}

// Runs Friedman's test over the instances with a median for every configuration, then compares
// each configuration with the one of the best mean rank. Gives none with fewer than two
// configurations or two usable instances, which rank_across_instances turns into a reason.
std::optional<RankingTest> rank_configurations(const Study& study, const StudyAnalysis& analysis,
                                               std::size_t indicator) {
  const std::size_t k = study.configurations.size();
  if (k < 2) return std::nullopt;
  const MedianBlocks medians = median_blocks(study, analysis, indicator);
  if (medians.blocks.size() < 2) return std::nullopt;
  RankingTest ranking;
  ranking.indicator = indicator;
  ranking.instances = medians.instances;
  ranking.test = friedman_test(medians.blocks);
  const std::vector<double>& ranks = ranking.test.mean_ranks;
  // The lowest mean rank is the best; on a tie the first configuration becomes the control, while
  // is_best below marks all that share the rank.
  ranking.best =
      static_cast<std::size_t>(std::min_element(ranks.begin(), ranks.end()) - ranks.begin());
  for (std::size_t c = 0; c < k; ++c) ranking.is_best.push_back(ranks[c] == ranks[ranking.best]);
  ranking.p_vs_best = rank_comparisons_with_control(ranks, ranking.best, medians.blocks.size());
  // The best configuration's comparison with itself is no test, and its entry of 1 would only
  // enlarge the family. With four configurations three p-values are adjusted, so the smallest is
  // multiplied by 3 and not by 4.
  std::vector<double> others;
  for (std::size_t c = 0; c < k; ++c) {
    if (c != ranking.best) others.push_back(ranking.p_vs_best[c]);
  }
  const std::vector<double> adjusted = holm_adjust(others);
  ranking.holm_vs_best.assign(k, 1.0);
  // o counts the adjusted values and advances only past configurations other than the best. With
  // three configurations and the best at 1, adjusted[0] goes to 0 and adjusted[1] to 2, while the
  // best keeps 1.
  for (std::size_t c = 0, o = 0; c < k; ++c) {
    if (c != ranking.best) ranking.holm_vs_best[c] = adjusted[o++];
  }
  return ranking;
}

// Counts, over the instances, how each configuration fares against the control. An instance
// without a comparison for the pair adds to no column, so a row can sum to less than the number of
// instances; the control's own row stays at zero.
WinTieLoss count_wins(const Study& study, const StudyAnalysis& analysis, std::size_t indicator,
                      std::optional<std::size_t> control) {
  WinTieLoss result;
  const std::size_t k = study.configurations.size();
  result.indicator = indicator;
  result.chosen = control.has_value();
  if (control) {
    result.control = *control;
  } else {
    // Without a given control the best mean rank decides, so each indicator may have a different
    // one. Equal ranks go to the first configuration.
    const std::vector<double> ranks = mean_ranks(median_blocks(study, analysis, indicator), k);
    result.control =
        static_cast<std::size_t>(std::min_element(ranks.begin(), ranks.end()) - ranks.begin());
  }
  result.counts.assign(k, {0, 0, 0});
  const bool higher = indicator_list[indicator].better == Better::higher;
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    for (std::size_t c = 0; c < k; ++c) {
      if (c == result.control) continue;
      // The lookup accepts the pair in either order, but the stored a12 is that of the first
      // against the second. It is turned round below when the control is first: 0.3 for the
      // control against c becomes 0.7 for c against the control.
      const PairComparison* comparison = find_comparison(analysis, i, indicator, c, result.control);
      if (comparison == nullptr) continue;
      // P(c's value > the control's)
      const double above = comparison->first == c ? comparison->a12 : 1.0 - comparison->a12;
      int outcome = 1;
      // A tie is the default; a win or loss needs both a significant adjusted p and an A12 that
      // leans to one side.
      if (comparison->holm_p < significance_level && above != 0.5) {
        // The outcome indexes the columns win, tie, loss from the view of c. With above at 0.8, an
        // indicator to maximise gives 0, a win, and one to minimise gives 2, a loss.
        outcome = (above > 0.5) == higher ? 0 : 2;
      }
      ++result.counts[c][static_cast<std::size_t>(outcome)];
    }
  }
  return result;
}

// Groups the hypervolumes of all snapshots of a configuration by their evaluation count and
// summarises each group. Without bounds nothing can be normalised and there are no curves.
std::vector<AnytimeCurve> anytime_curves(const Study& study, const InstanceReference& reference,
                                         const std::vector<std::vector<std::size_t>>& groups,
                                         double hv_reference) {
  std::vector<AnytimeCurve> curves;
  if (!reference.bounds) return curves;
  for (std::size_t c = 0; c < groups.size(); ++c) {
    // The ordered map yields the points of the curve by rising evaluations. Only snapshots taken
    // at exactly the same count are pooled, so the number of runs behind each point can vary along
    // the curve.
    std::map<std::int64_t, std::vector<double>> values;
    for (const std::size_t r : groups[c]) {
      for (const Snapshot& snapshot : study.runs[r].snapshots) {
        const std::vector<Point2D> points = normalise(snapshot.points, *reference.bounds);
        const double value = hypervolume(points, {hv_reference, hv_reference});
        if (std::isfinite(value)) values[snapshot.evaluations].push_back(value);
      }
    }
    // A configuration without usable snapshots gets no curve, so a position in the result is not a
    // configuration; the curve carries its own index.
    if (values.empty()) continue;
    AnytimeCurve curve{c, {}};
    for (const auto& [evaluations, sample] : values) {
      const SampleSummary summary = summarise(sample);
      curve.points.push_back({evaluations, summary.count, summary.median, summary.first_quartile,
                              summary.third_quartile});
    }
    curves.push_back(std::move(curve));
  }
  return curves;
}

// Builds the surfaces of every configuration of one instance and, for a given pair, their
// differences. fronts, run_counts and surfaces each get one entry per configuration, so all three
// can be indexed by it.
InstanceAttainment attainment_of(const Study& study,
                                 const std::vector<std::vector<std::size_t>>& groups,
                                 const std::optional<std::array<std::size_t, 2>>& pair,
                                 int difference_percent) {
  InstanceAttainment attainment;
  std::vector<std::vector<std::vector<Point2D>>> fronts;
  for (const std::vector<std::size_t>& runs : groups) {
    fronts.emplace_back();
    for (const std::size_t r : runs) fronts.back().push_back(study.runs[r].points);
    // Three empty surfaces stand in for best, median and worst when a configuration has no run,
    // which keeps the shape the same and avoids asking for levels of zero runs.
    const int count = static_cast<int>(runs.size());
    attainment.run_counts.push_back(count);
    attainment.surfaces.push_back(
        count == 0 ? std::vector<std::vector<Point2D>>(3)
                   : attainment_surfaces(fronts.back(), best_median_worst_levels(count)));
  }
  if (pair) {
    // The limit covers both configurations of the pair, so that the two are compared over the same
    // region.
    Point2D limit{0.0, 0.0};
    for (const std::size_t c : *pair) {
      for (const auto& front : fronts[c]) {
        for (const Point2D& point : front) {
          limit.x = std::max(limit.x, point.x);
          limit.y = std::max(limit.y, point.y);
        }
      }
    }
    // Moves the limit past the largest coordinates: 200 becomes 211. The added 1 keeps a margin
    // even where the largest value is 0.
    limit = {limit.x * 1.05 + 1.0, limit.y * 1.05 + 1.0};
    attainment.differences =
        attainment_differences(fronts[(*pair)[0]], fronts[(*pair)[1]], difference_percent, limit);
  }
  return attainment;
}

// Whether some point of `points` is better in both objectives than some point of the
// non-dominated `reference_set` (by rising x, so by falling y).
bool strictly_dominates_some(std::span<const Point2D> points,
                             std::span<const Point2D> reference_set) {
  for (const Point2D& point : points) {
    // The reference points of larger x; the first of them has the largest y.
    const auto after =
        std::upper_bound(reference_set.begin(), reference_set.end(), point.x,
                         [](double x, const Point2D& reference) { return x < reference.x; });
    // Looking at one reference point is enough, because those further right have a smaller y. With
    // references (10, 50) and (20, 30), the point (12, 28) finds (20, 30) and dominates it. A
    // reference of equal x is skipped, as it would not be beaten in both objectives.
    if (after != reference_set.end() && after->y > point.y) return true;
  }
  return false;
}

// The study's scheduled point nearest (in normalised units) to each end of the reference set:
// the schedule of the best makespan and of the best tardiness.
std::vector<GanttChoice> gantt_choices(const Study& study, const InstanceReference& reference,
                                       const std::vector<std::vector<std::size_t>>& groups) {
  std::vector<GanttChoice> choices;
  if (!reference.bounds || reference.reference_set.empty()) return choices;
  // The set runs by rising x, so its front is the end of the smallest x and its back that of the
  // smallest y. A set of one point gives the same end twice.
  const std::vector<Point2D> ends = normalise(
      std::vector<Point2D>{reference.reference_set.front(), reference.reference_set.back()},
      *reference.bounds);
  for (std::size_t e = 0; e < 2; ++e) {
    std::optional<GanttChoice> nearest;
    double distance = std::numeric_limits<double>::infinity();
    for (const std::vector<std::size_t>& runs : groups) {
      for (const std::size_t r : runs) {
        const StudyRun& run = study.runs[r];
        // Runs that kept no schedules are left out, so the chosen point may be further from the
        // end than the nearest point of the whole study.
        if (run.schedules.empty()) continue;
        const std::vector<Point2D> points = normalise(run.points, *reference.bounds);
        for (std::size_t p = 0; p < points.size(); ++p) {
          const double d = std::hypot(points[p].x - ends[e].x, points[p].y - ends[e].y);
          // The strict test keeps the first of equally near points. p indexes run.points and is
          // stored as the schedule's index too, so a run's schedules must be in the order of its
          // points.
          if (d < distance) {
            distance = d;
            nearest = GanttChoice{r, p, e == 0};
          }
        }
      }
    }
    // Which runs have schedules does not depend on the end, so finding nothing for one end leaves
    // nothing to look for at the other.
    if (!nearest) break;
    if (e == 1 && !choices.empty() && choices.front().run == nearest->run &&
        choices.front().schedule == nearest->schedule) {
      break;  // one point is both ends
    }
    choices.push_back(*nearest);
  }
  return choices;
}

// The position of configuration `label`, or none after a line naming `option`.
std::optional<std::size_t> find_configuration(const Study& study, std::string_view option,
                                              const std::string& label) {
  const auto found = std::find(study.configurations.begin(), study.configurations.end(), label);
  if (found == study.configurations.end()) {
    report_problem(option, "the study has no configuration '" + label + "'");
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - study.configurations.begin());
}

}  // namespace

// Carries on after a problem so that one call reports as many as it can, and returns false if any
// of them makes the inputs unusable. In that case the inputs may be partly filled.
bool read_study_inputs(const Study& study, const StudyOptions& options, StudyInputs& inputs) {
  bool sound = true;
  // A copy, because the shipped fronts are merged into it while the options stay as given.
  std::map<std::string, std::filesystem::path> files = options.reference_files;
  if (options.taillard_references) {
    if (const std::optional<std::filesystem::path> folder =
            taillard_reference_folder(study.objectives, taillard_reference_folder())) {
      // A file named for an instance wins over the shipped front.
      std::vector<std::string> builtin;
      for (std::size_t i = 0; i < study.instances.size(); ++i) {
        if (study.instance_data[i].builtin != nullptr) builtin.push_back(study.instances[i]);
      }
      files.merge(taillard_reference_files(builtin, *folder));
    } else {
      // Not a problem of the study: its reference sets are what they are without the option.
      std::cerr << "--reference taillard: no reference fronts of the " << objective_name(study, 0)
                << " and the " << objective_name(study, 1)
                << " are shipped; the reference sets are the unions of the study's fronts"
                << std::endl;
    }
  }
  for (const auto& [instance, file] : files) {
    if (std::find(study.instances.begin(), study.instances.end(), instance) ==
        study.instances.end()) {
      report_problem(file.string(), "--reference: the study has no instance '" + instance + "'");
      sound = false;
      continue;
    }
    if (std::optional<std::vector<Point2D>> points = read_reference_file(file)) {
      // strictly_dominates_some and gantt_choices need a non-dominated set by rising x, which the
      // pooled points of a file need not be.
      inputs.reference_sets[instance] = nondominated(*points);
      inputs.reference_files[instance] = file;
    } else {
      sound = false;
    }
  }
  if (!options.bounds_file.empty()) {
    const std::optional<std::string> text = read_file_or_report(options.bounds_file.string());
    if (!text) {
      sound = false;
    } else if (const std::string problem =
                   parse_bounds_file(*text, inputs.bounds, study.objectives);
               !problem.empty()) {
      report_problem(options.bounds_file.string(), problem);
      sound = false;
    } else {
      // Bounds that do not cover every instance are reported but leave the result sound, since
      // build_references falls back on the bounds of the reference set.
      for (const std::string& instance : study.instances) {
        if (inputs.bounds.contains(instance)) continue;
        report_problem(options.bounds_file.string(),
                       "no bounds for instance '" + instance + "'; its reference set's are used");
      }
    }
  }
  if (options.control) {
    inputs.control = find_configuration(study, "--control", *options.control);
    sound &= inputs.control.has_value();
  }
  if (options.eaf_diff) {
    // Both labels are looked up before either result is tested, so two unknown labels are both
    // reported. The pair is set only when both exist.
    const std::optional<std::size_t> a =
        find_configuration(study, "--eaf-diff", (*options.eaf_diff)[0]);
    const std::optional<std::size_t> b =
        find_configuration(study, "--eaf-diff", (*options.eaf_diff)[1]);
    if (a && b) inputs.eaf_diff = std::array<std::size_t, 2>{*a, *b};
    sound &= a && b;
  }
  for (const std::string& label : options.attainment) {
    const std::optional<std::size_t> drawn = find_configuration(study, "--attainment", label);
    if (drawn) inputs.attainment.push_back(*drawn);
    sound &= drawn.has_value();
  }
  return sound;
}

// Gives one reference per instance in the study's order; measure_runs and prepare_pictures index
// the result by instance position. The set comes from the given file or else from the
// non-dominated points of all runs on the instance, whatever their configuration.
std::vector<InstanceReference> build_references(const Study& study, const StudyInputs& inputs) {
  std::vector<InstanceReference> references;
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    const std::string& instance = study.instances[i];
    InstanceReference reference;
    reference.instance = instance;
    if (makespan_position(study)) reference.taillard = study.instance_data[i].taillard;
    reference.lower_bound = study.instance_data[i].lower_bound;
    if (const auto given = inputs.reference_sets.find(instance);
        given != inputs.reference_sets.end()) {
      reference.reference_set = given->second;
      reference.reference_file = inputs.reference_files.at(instance);
    } else {
      std::vector<Point2D> points;
      for (const StudyRun& run : study.runs) {
        if (run.instance == instance)
          points.insert(points.end(), run.points.begin(), run.points.end());
      }
      reference.reference_set = nondominated(points);
    }
    // Bounds from the file replace those of the set, so they are applied second, and normalising
    // has to wait until both steps are done. With no points and no bounds from the file, the
    // bounds stay unset and everything normalised is left out.
    if (!reference.reference_set.empty()) reference.bounds = bounds_of(reference.reference_set);
    if (const auto fixed = inputs.bounds.find(instance); fixed != inputs.bounds.end()) {
      reference.bounds = fixed->second;
      reference.bounds_from_file = true;
    }
    if (reference.bounds) {
      reference.normalised_set = normalise(reference.reference_set, *reference.bounds);
    }
    // Only a set from a file can be beaten by the study: one built from the runs' own points
    // already holds the non-dominated among them.
    if (!reference.reference_file.empty()) {
      for (const StudyRun& run : study.runs) {
        if (run.instance == instance &&
            strictly_dominates_some(run.points, reference.reference_set)) {
          reference.dominated_by_study = true;
          break;
        }
      }
    }
    references.push_back(std::move(reference));
  }
  return references;
}

// Collects the same values, in run order, that summarise_samples summarised for this cell, by
// scanning all measured runs again. Runs without a value are skipped, so the sample may be empty.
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

// Gives null when the sample of that cell was empty. The pointer leads into analysis.summaries, so
// adding a summary afterwards may leave it dangling.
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

const PairComparison* find_comparison(const StudyAnalysis& analysis, std::size_t instance,
                                      std::size_t indicator, std::size_t a, std::size_t b) {
  // Comparisons are stored with the lower configuration first, so the arguments are put in that
  // order. Callers that need a direction must read comparison.first, as a12 is not turned round.
  // Equal arguments find nothing.
  if (a > b) std::swap(a, b);
  for (const PairComparison& comparison : analysis.comparisons) {
    if (comparison.instance == instance && comparison.indicator == indicator &&
        comparison.first == a && comparison.second == b) {
      return &comparison;
    }
  }
  return nullptr;
}

namespace {

// The stages of analyse_study, in their order. Each fills its part of the analysis from the study
// and from what the stages before it filled; none reports anything.

// The reference set, normalisation bounds and lower bound of each instance; each configuration's
// colour; the hypervolume's reference point; the --eaf-diff pair and the configurations the
// attainment pictures draw: --attainment's, or all, with their best and worst surfaces only
// while they are at most max_attainment_extremes.
void set_references(const Study& study, const StudyInputs& inputs, const StudyOptions& options,
                    StudyAnalysis& analysis) {
  analysis.references = build_references(study, inputs);
  analysis.colours = configuration_colours(study.configurations);
  analysis.hv_reference = options.hv_reference;
  analysis.eaf_diff_percent = options.eaf_diff_percent;
  analysis.eaf_diff = inputs.eaf_diff;
  // With no labels given every flag starts true; otherwise all start false and only the named ones
  // are set. Counting flags rather than labels below means a label given twice counts once.
  analysis.attainment_drawn.assign(study.configurations.size(), inputs.attainment.empty());
  for (const std::size_t c : inputs.attainment) analysis.attainment_drawn[c] = true;
  const auto drawn =
      std::count(analysis.attainment_drawn.begin(), analysis.attainment_drawn.end(), true);
  analysis.attainment_extremes = drawn <= static_cast<std::ptrdiff_t>(max_attainment_extremes);
}

// Every indicator of every run, measured against its instance's reference (needs the references).
void measure_runs(const Study& study, double hv_reference, StudyAnalysis& analysis) {
  const std::map<std::string, std::size_t> instance_index = instance_positions(study);
  // Appends one entry per run in run order, so analysis.runs[r] describes study.runs[r]. The later
  // stages index it with the run numbers from group_runs and rely on this.
  for (std::size_t r = 0; r < study.runs.size(); ++r) {
    const InstanceReference& reference =
        analysis.references[instance_index.at(study.runs[r].instance)];
    analysis.runs.push_back(
        indicators_of(study.runs[r], r, reference, hv_reference, makespan_position(study)));
  }
}

// The summary of each non-empty sample of an instance, configuration and indicator, in that order,
// and the samples whose hypervolumes are all 0 (needs the runs' indicators).
void summarise_samples(const Study& study, const RunGroups& groups, StudyAnalysis& analysis) {
  constexpr std::size_t hypervolume = indicator_position("hypervolume");
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      for (std::size_t indicator = 0; indicator < indicator_count; ++indicator) {
        std::vector<double> sample;
        for (const std::size_t r : groups[i][c]) {
          if (analysis.runs[r].values[indicator])
            sample.push_back(*analysis.runs[r].values[indicator]);
        }
        // An empty sample leaves no summary, which find_summary later shows as null; summarise
        // itself needs at least one value.
        if (sample.empty()) continue;
        analysis.summaries.push_back({i, c, indicator, summarise(sample)});
        // A hypervolume is not negative, so a maximum of 0 means that every run of the cell has 0.
        if (indicator == hypervolume && analysis.summaries.back().summary.maximum == 0.0) {
          analysis.zero_hypervolume.emplace_back(i, c);
        }
      }
    }
  }
}

// The rank-sum test and A12 of every pair of configurations, per instance and indicator with a
// direction, Holm-adjusted over the pairs of each; whether some sample was too small for a test
// (needs the runs' indicators).
void compare_configurations(const Study& study, const RunGroups& groups, StudyAnalysis& analysis) {
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    for (std::size_t indicator = 0; indicator < indicator_count; ++indicator) {
      if (indicator_list[indicator].better != Better::neither) {
        compare_pairs(study, analysis, groups[i], i, indicator);
      }
    }
  }
}

// Per instance and quality indicator, the configurations of the best median and those not
// significantly different from it (needs the summaries and the comparisons).
void mark_best_configurations(const Study& study, StudyAnalysis& analysis) {
  analysis.marks.resize(study.instances.size());
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    // The inner position follows the order of quality_indicators, not the indicator's index in
    // indicator_list.
    for (const std::size_t indicator : quality_indicators) {
      analysis.marks[i].push_back(mark_best(study, analysis, i, indicator));
    }
  }
}

// The sample sizes of compared pairs for which no rank-sum test can reach 5%, each with the
// smallest p it allows, by rising sizes (needs the comparisons).
void find_unreachable_significance(StudyAnalysis& analysis) {
  std::set<std::pair<std::size_t, std::size_t>> sizes;
  for (const PairComparison& comparison : analysis.comparisons) {
    // Ordering each pair lets 5 against 10 and 10 against 5 share one entry, as the smallest p is
    // the same for both.
    sizes.insert(std::minmax(comparison.first_count, comparison.second_count));
  }
  for (const auto& size : sizes) {
    const double p = smallest_rank_sum_p(size.first, size.second);
    // Three against four values allow 2 / 35, about 0.057, and are listed; four against four allow
    // about 0.029 and are not. This is the p before Holm's adjustment, which can only raise it.
    if (p > significance_level) analysis.unreachable_significance.push_back({size, p});
  }
}

// With two configurations or more: Friedman's test of each quality indicator across the
// instances, or why there is none (needs the summaries).
void rank_across_instances(const Study& study, StudyAnalysis& analysis) {
  if (study.configurations.size() < 2) return;
  // Does not return: the loop below runs but finds no ranking, as one instance gives at most one
  // block. The later check for an empty reason then keeps this more precise one.
  if (study.instances.size() == 1) {
    analysis.no_ranking_reason =
        "No Friedman test: it ranks the configurations across instances, and the study has one.";
  }
  for (const std::size_t indicator : quality_indicators) {
    if (auto ranking = rank_configurations(study, analysis, indicator)) {
      analysis.rankings.push_back(std::move(*ranking));
    }
  }
  if (analysis.rankings.empty() && analysis.no_ranking_reason.empty()) {
    analysis.no_ranking_reason =
        "No Friedman test: fewer than two instances have a value of every configuration.";
  }
}

// With two configurations or more: each quality indicator's wins, ties and losses against the
// control, --control's or the best mean rank (needs the summaries and the comparisons).
void count_against_control(const Study& study, std::optional<std::size_t> control,
                           StudyAnalysis& analysis) {
  // With a single configuration there is nothing to compare, so the list of counts stays empty.
  if (study.configurations.size() < 2) return;
  for (const std::size_t indicator : quality_indicators) {
    analysis.win_tie_loss.push_back(count_wins(study, analysis, indicator, control));
  }
}

// What the pictures of each instance draw: the anytime curves, the attainment surfaces (and the
// differences of the --eaf-diff pair) and the schedules of the Gantt charts (needs the
// references).
void prepare_pictures(const Study& study, const RunGroups& groups, const StudyOptions& options,
                      StudyAnalysis& analysis) {
  // Each vector gets an entry for every instance, even an empty one, so all three are indexed by
  // instance position.
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    analysis.anytime.push_back(
        anytime_curves(study, analysis.references[i], groups[i], options.hv_reference));
    analysis.attainment.push_back(
        attainment_of(study, groups[i], analysis.eaf_diff, options.eaf_diff_percent));
    analysis.gantt.push_back(gantt_choices(study, analysis.references[i], groups[i]));
  }
}

}  // namespace

// Expects inputs that read_study_inputs accepted, since their configuration positions are used as
// indices. The stages append to the analysis, so each must run once, on a fresh object, and in
// this order: the marks and win counts, for example, look up summaries and comparisons and would
// take absent ones for missing data instead of failing.
StudyAnalysis analyse_study(const Study& study, const StudyInputs& inputs,
                            const StudyOptions& options) {
  StudyAnalysis analysis;
  const RunGroups groups = group_runs(study);
  set_references(study, inputs, options, analysis);
  measure_runs(study, options.hv_reference, analysis);
  summarise_samples(study, groups, analysis);
  compare_configurations(study, groups, analysis);
  mark_best_configurations(study, analysis);
  find_unreachable_significance(analysis);
  rank_across_instances(study, analysis);
  count_against_control(study, inputs.control, analysis);
  prepare_pictures(study, groups, options, analysis);
  return analysis;
}

}  // namespace karvo

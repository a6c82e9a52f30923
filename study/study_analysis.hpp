#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "problem/taillard_table.hpp"
#include "study/attainment.hpp"
#include "study/indicators.hpp"
#include "study/quality_indicators.hpp"
#include "study/statistics.hpp"
#include "study/study_folders.hpp"

namespace karvo {

// The largest hypervolume reference point --hv-ref takes: the area of a front stays finite.
inline constexpr double max_hv_reference = 1e100;

// The attainment pictures draw the best and worst surfaces besides the median of at most this
// many configurations; of more, the medians only.
inline constexpr std::size_t max_attainment_extremes = 3;

struct StudyOptions {
  std::vector<std::filesystem::path> folders;
  std::vector<ImportedFronts> imports;                           // --fronts LABEL=DIR
  std::map<std::string, std::filesystem::path> reference_files;  // --reference INSTANCE=FILE
  bool taillard_references = false;   // --reference taillard: the shipped reference fronts
  std::filesystem::path bounds_file;  // --bounds; empty: none
  double hv_reference = 1.1;          // in normalised units; finite, above 1 (the nadir)
  std::optional<std::array<std::string, 2>> eaf_diff;  // configuration labels
  int eaf_diff_percent = 20;
  std::vector<std::string> renames;     // --label OLD=NEW, as given: OLD may hold '=' too
  std::optional<std::string> control;   // --control LABEL (after renames)
  std::vector<std::string> attainment;  // --attainment LABEL: the configurations drawn; empty: all
  std::filesystem::path out;            // --out; empty: <first folder>/reports
  bool partial = false;  // --partial: report the runs that are done of an incomplete study
};

// What the options name besides the results folders, read before the analysis.
struct StudyInputs {
  std::map<std::string, std::vector<Point2D>> reference_sets;    // by instance, as given
  std::map<std::string, std::filesystem::path> reference_files;  // the file of each set
  std::map<std::string, NormalisationBounds> bounds;             // from --bounds; empty: none
  std::optional<std::size_t> control;                            // configuration
  std::optional<std::array<std::size_t, 2>> eaf_diff;            // configurations
  std::vector<std::size_t> attainment;                           // configurations
};

// Reads the reference sets and the bounds file of the options and finds the configurations of the
// control and of --eaf-diff. Returns false, after one line per problem, when any cannot be taken:
// a file that cannot be read or is malformed, a reference set without a point or for an instance
// the study does not have, a control or --eaf-diff configuration the study does not have. An
// instance the bounds file lacks is one line too, but is taken: it keeps its reference set's.
// So is a configuration of --attainment the study does not have.
bool read_study_inputs(const Study& study, const StudyOptions& options, StudyInputs& inputs);

// What an instance's indicators are measured against.
struct InstanceReference {
  std::string instance;
  std::vector<Point2D> reference_set;         // non-dominated, by rising makespan
  std::optional<NormalisationBounds> bounds;  // none when there is no point at all
  std::vector<Point2D> normalised_set;        // the reference set normalised by the bounds
  std::filesystem::path reference_file;       // empty: the union of the study's fronts
  bool bounds_from_file = false;              // the bounds are --bounds'
  bool dominated_by_study = false;  // some study point is better in both than a reference point
  const TaillardEntry* taillard = nullptr;
  std::optional<std::int64_t> lower_bound;  // of the instance's data
};

struct RunIndicators {
  std::size_t run = 0;                                        // index into Study::runs
  std::array<std::optional<double>, indicator_count> values;  // finite where present
};

// A configuration's sample of one indicator on one instance.
struct CellSummary {
  std::size_t instance = 0;
  std::size_t configuration = 0;
  std::size_t indicator = 0;
  SampleSummary summary;
};

struct PairComparison {
  std::size_t instance = 0;
  std::size_t indicator = 0;
  std::size_t first = 0;  // configurations
  std::size_t second = 0;
  std::size_t first_count = 0;
  std::size_t second_count = 0;
  RankSumTest test;
  double holm_p = 1.0;  // adjusted over the pairs of this instance and indicator
  double a12 = 0.5;     // P(first > second)
};

struct RankingTest {
  std::size_t indicator = 0;
  std::vector<std::size_t> instances;  // those where every configuration has a median
  FriedmanTest test;
  std::size_t best = 0;              // first configuration with the best mean rank
  std::vector<bool> is_best;         // per configuration: of the best mean rank (ties all)
  std::vector<double> p_vs_best;     // per configuration, unadjusted
  std::vector<double> holm_vs_best;  // adjusted over the comparisons (best's own entry is 1)
};

// The best configurations of an instance for an indicator and those not significantly worse.
struct BestMarks {
  std::optional<std::size_t> best;   // the first of the best median
  std::vector<bool> is_best;         // per configuration: of the best median (ties all)
  std::vector<bool> tied_with_best;  // per configuration: not significantly different from it
};

// Per configuration: the median normalised hypervolume at each evaluation count, with the first
// and third quartiles over the runs.
struct AnytimePoint {
  std::int64_t evaluations = 0;
  std::size_t runs = 0;
  double median = 0.0;
  double first_quartile = 0.0;
  double third_quartile = 0.0;
};
struct AnytimeCurve {
  std::size_t configuration = 0;
  std::vector<AnytimePoint> points;
};

struct InstanceAttainment {
  std::vector<std::vector<std::vector<Point2D>>>
      surfaces;                               // per configuration: best, median, worst
  std::vector<int> run_counts;                // per configuration
  std::vector<DifferenceRegion> differences;  // for --eaf-diff, in raw objectives
};

// Significantly better / not significantly different / significantly worse than the control,
// per configuration, counted over the instances (Holm-adjusted rank-sum p below 5%).
struct WinTieLoss {
  std::size_t indicator = 0;
  std::size_t control = 0;  // configuration
  bool chosen = false;      // --control; otherwise the best mean rank over the instances
  std::vector<std::array<int, 3>> counts;  // per configuration: wins, ties, losses
};

// A schedule of a run drawn as a Gantt chart: one end of an instance's reference set.
struct GanttChoice {
  std::size_t run = 0;        // index into Study::runs
  std::size_t schedule = 0;   // index into its schedules
  bool best_makespan = true;  // the end of the best objective 0 (the makespan), else of 1
};

struct StudyAnalysis {
  std::vector<InstanceReference> references;  // per instance
  std::vector<RunIndicators> runs;            // per run
  std::vector<CellSummary> summaries;
  std::vector<PairComparison> comparisons;
  std::vector<RankingTest> rankings;  // one per quality indicator, when possible
  std::string no_ranking_reason;      // why there is no Friedman test, when there is none
  // marks[instance][quality indicator position]
  std::vector<std::vector<BestMarks>> marks;
  std::vector<WinTieLoss> win_tie_loss;            // per quality indicator
  std::vector<std::vector<AnytimeCurve>> anytime;  // per instance
  std::vector<InstanceAttainment> attainment;      // per instance
  std::vector<std::vector<GanttChoice>> gantt;     // per instance: none, one or both ends
  bool too_few_replications = false;  // some sample had fewer than two values: no test for it
  // Sample sizes of compared pairs for which no rank-sum test can reach 5%, with the smallest
  // two-sided p they allow.
  std::vector<std::pair<std::pair<std::size_t, std::size_t>, double>> unreachable_significance;
  std::optional<std::array<std::size_t, 2>> eaf_diff;  // configurations
  int eaf_diff_percent = 20;
  std::vector<std::string> colours;  // per configuration, "#rrggbb"
  double hv_reference = 1.1;         // the hypervolume's reference point, both objectives
  // (instance, configuration) of the samples whose hypervolumes are all 0: no point of their
  // fronts is better than the reference point in both objectives.
  std::vector<std::pair<std::size_t, std::size_t>> zero_hypervolume;
  // Per configuration, whether the attainment pictures draw it (all, or those of --attainment),
  // and whether they draw the best and worst surfaces besides the median.
  std::vector<bool> attainment_drawn;
  bool attainment_extremes = true;
  // What the study lacks of its plans and where its replications are unequal, said first
  // (completeness_lines); empty when there is nothing to say.
  std::vector<std::string> completeness;
};

// The reference sets: for each instance, the set given for it or the non-dominated union of its
// fronts; the normalisation bounds of --bounds where given, otherwise those of the reference set.
std::vector<InstanceReference> build_references(const Study& study, const StudyInputs& inputs);

// The whole analysis of a study whose options were taken (read_study_inputs), in nine named
// stages: the references, the runs' indicators, the samples' summaries, the pairwise tests, the
// marks of the best, the sample sizes that cannot reach significance, Friedman's tests, the wins,
// ties and losses against the control, and what the pictures draw. It reports nothing.
StudyAnalysis analyse_study(const Study& study, const StudyInputs& inputs,
                            const StudyOptions& options);

// The sample of one indicator for one instance and configuration, NA values left out.
std::vector<double> indicator_sample(const Study& study, const StudyAnalysis& analysis,
                                     std::size_t instance, std::size_t configuration,
                                     std::size_t indicator);

const CellSummary* find_summary(const StudyAnalysis& analysis, std::size_t instance,
                                std::size_t configuration, std::size_t indicator);

const PairComparison* find_comparison(const StudyAnalysis& analysis, std::size_t instance,
                                      std::size_t indicator, std::size_t a, std::size_t b);

}  // namespace karvo

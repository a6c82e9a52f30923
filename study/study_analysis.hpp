#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "problem/taillard_table.hpp"
#include "study/attainment.hpp"
#include "study/indicators.hpp"
#include "study/quality_indicators.hpp"
#include "study/statistics.hpp"
#include "study/study_folders.hpp"

namespace karvo {

struct StudyOptions {
  std::vector<std::filesystem::path> folders;
  std::map<std::string, std::filesystem::path> reference_files;  // --reference INSTANCE=FILE
  double hv_reference = 1.1;                                     // in normalised units
  std::optional<std::array<std::string, 2>> eaf_diff;            // configuration labels
  int eaf_diff_percent = 20;
};

// What an instance's indicators are measured against.
struct InstanceReference {
  std::string instance;
  std::vector<FrontPoint> reference_set;      // non-dominated, by rising makespan
  std::optional<NormalisationBounds> bounds;  // none when there is no point at all
  std::filesystem::path reference_file;       // empty: the union of the study's fronts
  const TaillardEntry* taillard = nullptr;
};

struct RunIndicators {
  std::size_t run = 0;  // index into Study::runs
  std::array<std::optional<double>, indicator_count> values;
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
  std::size_t best = 0;              // configuration with the best mean rank
  std::vector<double> p_vs_best;     // per configuration, unadjusted
  std::vector<double> holm_vs_best;  // adjusted over the comparisons (best's own entry is 1)
};

// The best configuration of an instance for an indicator and those not significantly worse.
struct BestMarks {
  std::optional<std::size_t> best;
  std::vector<bool> tied_with_best;  // per configuration; the best itself too
};

// Per configuration: its median normalised hypervolume at each evaluation count.
struct AnytimeCurve {
  std::size_t configuration = 0;
  std::vector<std::pair<std::int64_t, double>> points;
};

struct InstanceAttainment {
  std::vector<std::vector<std::vector<Point2D>>>
      surfaces;                               // per configuration: best, median, worst
  std::vector<int> run_counts;                // per configuration
  std::vector<DifferenceRegion> differences;  // for --eaf-diff, in raw objectives
};

struct StudyAnalysis {
  std::vector<InstanceReference> references;  // per instance
  std::vector<RunIndicators> runs;            // per run
  std::vector<CellSummary> summaries;
  std::vector<PairComparison> comparisons;
  std::vector<RankingTest> rankings;  // one per quality indicator, when possible
  // marks[instance][quality indicator position]
  std::vector<std::vector<BestMarks>> marks;
  std::vector<std::vector<AnytimeCurve>> anytime;  // per instance
  std::vector<InstanceAttainment> attainment;      // per instance
  bool too_few_replications = false;  // some sample had fewer than two values: no test for it
  std::optional<std::array<std::size_t, 2>> eaf_diff;  // configurations
  int eaf_diff_percent = 20;
};

// The reference sets: for each instance, the front file given for it or the non-dominated
// union of its fronts. A reference file that cannot be read is reported; the union is used then.
std::vector<InstanceReference> build_references(const Study& study, const StudyOptions& options);

StudyAnalysis analyse_study(const Study& study, const StudyOptions& options);

// The sample of one indicator for one instance and configuration, NA values left out.
std::vector<double> indicator_sample(const Study& study, const StudyAnalysis& analysis,
                                     std::size_t instance, std::size_t configuration,
                                     std::size_t indicator);

const CellSummary* find_summary(const StudyAnalysis& analysis, std::size_t instance,
                                std::size_t configuration, std::size_t indicator);

}  // namespace karvo

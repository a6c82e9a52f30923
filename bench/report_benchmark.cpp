// Speed of the study report: the indicators of one front against its reference set, the
// attainment surfaces of one instance and configuration, the whole report of a study of
// 50 instances x 3 configurations x 10 replications (1500 runs), with and without its pictures,
// and with and without 3 configurations of another program's fronts imported beside them; and the
// whole report of one instance and two configurations of 10000 and 40000 runs each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "study/attainment.hpp"
#include "study/quality_indicators.hpp"
#include "study/study_report.hpp"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// A non-dominated front of `count` points on the curve y = (1 - x)^2, x in [0, 1), shifted by
// `offset` and a little noise that keeps every point non-dominated.
std::vector<Point2D> curve_front(std::mt19937& random, std::size_t count, double offset) {
  // Drawn once per front and added to both coordinates of every point, so the curve moves as a
  // whole along the diagonal and no point comes to dominate another.
  std::uniform_real_distribution<double> shift(0.0, 0.01);
  const double d = shift(random);
  std::vector<Point2D> points;
  for (std::size_t i = 0; i < count; ++i) {
    // Since i stays below count, x stays below 1. With count = 4 the points before shifting are
    // (0, 1), (0.25, 0.5625), (0.5, 0.25) and (0.75, 0.0625): x rises while y falls, so the front
    // is also sorted by x.
    const double x = static_cast<double>(i) / static_cast<double>(count);
    points.push_back({x + offset + d, (1 - x) * (1 - x) + offset + d});
  }
  return points;
}

void BM_IndicatorsOfOneFront(benchmark::State& state) {
  std::mt19937 random(1);
  const auto k = static_cast<std::size_t>(state.range(0));
  const std::vector<Point2D> front = curve_front(random, k, 0.03);
  // The reference has twice the points and a smaller shift: below 0.01, against at least 0.03 for
  // the front. The front thus lies behind it and the distances are not trivially zero.
  const std::vector<Point2D> reference = curve_front(random, 2 * k, 0.0);
  for (auto _ : state) {
    // No coordinate of the front reaches 1.04 (1 + 0.03 + noise below 0.01), so every point lies
    // inside the reference corner 1.1 and contributes.
    benchmark::DoNotOptimize(hypervolume(front, {1.1, 1.1}));
    benchmark::DoNotOptimize(igd_plus(front, reference));
    benchmark::DoNotOptimize(additive_epsilon(front, reference));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IndicatorsOfOneFront)
    ->RangeMultiplier(8)
    ->Range(16, 16384)
    ->Complexity(benchmark::oNLogN);

void BM_AttainmentSurfaces(benchmark::State& state) {
  std::mt19937 random(2);
  const auto total = static_cast<std::size_t>(state.range(0));
  std::vector<std::vector<Point2D>> runs;
  // The argument is the total over ten runs, so 160 means 16 points in each. The division
  // truncates: a total of 512 would give 51 per run. Run r is shifted by 0.01 r plus noise below
  // 0.01, which orders the runs from best to worst.
  for (int r = 0; r < 10; ++r) runs.push_back(curve_front(random, total / 10, 0.01 * r));
  const std::vector<int> levels = best_median_worst_levels(10);
  for (auto _ : state) benchmark::DoNotOptimize(attainment_surfaces(runs, levels));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AttainmentSurfaces)
    ->RangeMultiplier(8)
    ->Range(160, 163840)
    ->Complexity(benchmark::oNLogN);

// A fresh folder under the temporary directory.
fs::path temporary_folder() {
  std::string pattern = (fs::temp_directory_path() / "karvo_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
  return pattern;
}

// The header of runs.csv in the first format, whose records need no checksums.
constexpr const char* manifest_header =
    "run,instance,jobs,machines,fun_type,population,replication,run_seed,rand15_state,"
    "evaluations,last_generation,wall_seconds,front_file,points,best_makespan,best_tardiness\n";

// A results folder as karvo_sweep writes it: 50 instances, Fun_type 1, 2, 3, population 100,
// 10 replications, fronts of 20 to 60 points; and beside it three directories of another
// program's fronts of the same instances and replications, one file per run ("x, y" lines
// with decimals).
class SyntheticStudy {
 public:
  SyntheticStudy() {
    folder_ = temporary_folder();
    std::mt19937 random(3);
    std::uniform_int_distribution<int> size(20, 60);
    std::ostringstream manifest;
    manifest << manifest_header;
    int run = 0;
    for (int i = 1; i <= 50; ++i) {
      char instance[8];
      std::snprintf(instance, sizeof instance, "ta%03d", i);
      for (int fun_type = 1; fun_type <= 3; ++fun_type) {
        for (int replication = 1; replication <= 10; ++replication) {
          ++run;
          const std::string file = std::string(instance) + "_F" + std::to_string(fun_type) +
                                   "_P100_R" + std::to_string(replication) + ".dat";
          const std::vector<Point2D> front =
              curve_front(random, static_cast<std::size_t>(size(random)), 0.01 * fun_type);
          std::ofstream out(folder_ / file);
          long best_makespan = 1L << 40, best_tardiness = 1L << 40;
          for (const Point2D& p : front) {
            const long makespan = 1000 + std::lround(1000 * p.x);
            const long tardiness = std::lround(1000 * p.y);
            best_makespan = std::min(best_makespan, makespan);
            best_tardiness = std::min(best_tardiness, tardiness);
            out << makespan << '\t' << tardiness << "\t\n";
          }
          manifest << run << ',' << instance << ",20,5," << fun_type << ",100," << replication
                   << ",1,1,100000,,1.000," << file << ',' << front.size() << ',' << best_makespan
                   << ',' << best_tardiness << '\n';
        }
      }
    }
    std::ofstream(folder_ / "runs.csv") << manifest.str();
    std::ofstream(folder_ / "plan.toml")
        << "[experiment]\nfun_types = [1, 2, 3]\npopulation_sizes = [100]\nreplications = 10\n"
           "[[instance]]\ntaillard = \"ta001-ta050\"\n";
    for (int tool = 1; tool <= 3; ++tool) {
      const fs::path directory =
          folder_.parent_path() / (folder_.filename().string() + "_tool" + std::to_string(tool));
      fs::create_directory(directory);
      imported_.push_back(directory);
      for (int i = 1; i <= 50; ++i) {
        char instance[8];
        std::snprintf(instance, sizeof instance, "ta%03d", i);
        for (int replication = 1; replication <= 10; ++replication) {
          std::ofstream out(directory /
                            (std::string(instance) + "_R" + std::to_string(replication) + ".txt"));
          out << "# makespan, tardiness\n";
          for (const Point2D& p :
               curve_front(random, static_cast<std::size_t>(size(random)), 0.015 * tool)) {
            out << 1000 + 1000 * p.x << ", " << 1000 * p.y << '\n';
          }
        }
      }
    }
  }
  ~SyntheticStudy() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    for (const fs::path& directory : imported_) fs::remove_all(directory, ignored);
  }
  const fs::path& folder() const { return folder_; }
  const std::vector<fs::path>& imported() const { return imported_; }

 private:
  fs::path folder_;
  std::vector<fs::path> imported_;
};

void BM_WholeStudyReport(benchmark::State& state) {
  const SyntheticStudy study;
  StudyCommand command;
  command.options.folders = {study.folder()};
  command.options.eaf_diff = std::array<std::string, 2>{"F1_P100", "F3_P100"};
  command.plots = state.range(0) != 0;
  if (state.range(1) != 0) {
    for (std::size_t t = 0; t < study.imported().size(); ++t) {
      command.options.imports.push_back({"tool" + std::to_string(t + 1), study.imported()[t], ""});
    }
  }
  for (auto _ : state) {
    std::ostringstream out;
    make_study_report(command, out);
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_WholeStudyReport)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"pictures", "imports"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A results folder of one instance, Fun_type 1 and 3 and `replications` runs of each, fronts of
// 3 to 8 points: what grows with the runs per configuration, the tests and A12 of every pair.
class ManyReplications {
 public:
  explicit ManyReplications(int replications) {
    folder_ = temporary_folder();
    std::mt19937 random(4);
    std::uniform_int_distribution<int> size(3, 8);
    std::ostringstream manifest;
    manifest << manifest_header;
    int run = 0;
    for (const int fun_type : {1, 3}) {
      for (int replication = 1; replication <= replications; ++replication) {
        ++run;
        const std::string file =
            "ta001_F" + std::to_string(fun_type) + "_P100_R" + std::to_string(replication) + ".dat";
        std::ostringstream front;
        long best_makespan = 1L << 40, best_tardiness = 1L << 40;
        const auto points = static_cast<std::size_t>(size(random));
        for (const Point2D& p : curve_front(random, points, 0.01 * fun_type)) {
          const long makespan = 1300 + std::lround(1000 * p.x);
          const long tardiness = std::lround(1000 * p.y);
          best_makespan = std::min(best_makespan, makespan);
          best_tardiness = std::min(best_tardiness, tardiness);
          front << makespan << '\t' << tardiness << "\t\n";
        }
        std::ofstream(folder_ / file) << front.str();
        manifest << run << ",ta001,20,5," << fun_type << ",100," << replication << ',' << run
                 << ",1,100000,,1.000," << file << ',' << points << ',' << best_makespan << ','
                 << best_tardiness << '\n';
      }
    }
    std::ofstream(folder_ / "runs.csv") << manifest.str();
    std::ofstream(folder_ / "plan.toml")
        << "[experiment]\nfun_types = [1, 3]\npopulation_sizes = [100]\nreplications = "
        << replications << "\n[[instance]]\ntaillard = \"ta001\"\n";
  }
  ~ManyReplications() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

// The whole report, without pictures, of 10000 and of 40000 runs per configuration: four times
// the runs should take within twice four times as long (once A12 counted every pair, and 40000
// took ten times 10000's time).
void BM_ReportOfManyReplications(benchmark::State& state) {
  const ManyReplications study(static_cast<int>(state.range(0)));
  StudyCommand command;
  command.options.folders = {study.folder()};
  command.plots = false;
  for (auto _ : state) {
    std::ostringstream out;
    make_study_report(command, out);
    benchmark::DoNotOptimize(out.str().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReportOfManyReplications)
    ->Arg(10000)
    ->Arg(40000)
    ->ArgName("runs_per_configuration")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace karvo

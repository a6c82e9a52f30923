// karvo_report on one front of a million points: the text parsed, then the table computed (the
// union's non-dominated points, ideal and reference points, hypervolumes), as the program does
// between reading the file and printing.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "report/experiment_files.hpp"
#include "report/report_table.hpp"
#include "results/front_file.hpp"
#include "results/results_paths.hpp"

namespace karvo {

namespace {

// A non-dominated front of `count` points in the order KARVO writes, newest first.
std::string front_text(int count) {
  std::string text;
  for (int i = count; i-- > 0;) {
    text += std::to_string(2000 + i) + '\t' + std::to_string(2 * (count - i)) + "\t\n";
  }
  return text;
}

void BM_ReportFrontOfAMillionPoints(benchmark::State& state) {
  const std::string text = front_text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ExperimentData data;
    data.fronts.push_back({LegacyFrontName{20, 3, 1}, {}});
    if (!parse_front(text, data.fronts.back().points).empty()) {
      state.SkipWithError("the front did not parse");
      return;
    }
    data.lower_bounds[20] = 1911;
    std::ostringstream table;
    format_report(table, build_report(data, std::nullopt));
    benchmark::DoNotOptimize(table.str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReportFrontOfAMillionPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace karvo

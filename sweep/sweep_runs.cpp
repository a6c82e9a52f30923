#include "sweep/sweep_runs.hpp"

#include <set>
#include <unordered_map>

#include "core/text_hash.hpp"
#include "engine/draw_schedule.hpp"
#include "random/random_state.hpp"
#include "random/seed_schedule.hpp"

namespace karvo {

namespace {

// SplitMix64's output function: a bijection that spreads every input bit over the output.
std::uint64_t mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

SourceStart independent_start(const SweepPlan& plan, const SweepRun& run) {
  const RunDescription& d = run.description;
  // An iterated greedy has neither a type nor a population: its key names the kind instead, so
  // that changing the plan's types or populations leaves its runs as they were.
  const std::string design =
      algorithm_of(plan, run).kind == AlgorithmKind::iterated_greedy
          ? std::string("IG")
          : std::to_string(fun_type_number(d.fun_type)) + "/" + std::to_string(d.population_size);
  const std::string key = plan.instances[run.instance].name + "/" + design + "/" +
                          plan.configurations[run.configuration].key_part +
                          std::to_string(d.replication);
  const std::uint64_t h = mixed(plan.stated.seed ^ mixed(text_hash(key)));
  const std::uint64_t g = mixed(h);
  SourceStart start;
  start.run_seed = static_cast<std::int32_t>(1 + h % 2147483646u);
  start.rand15_state = static_cast<std::uint32_t>(g >> 32);
  return start;
}

}  // namespace

void for_each_sweep_run(const SweepPlan& plan, const std::function<void(const SweepRun&)>& take) {
  const ExperimentPreset& a = plan.algorithm();
  SweepRun run;
  for (std::size_t i = 0; i < plan.instances.size(); ++i) {
    const PlanInstance& instance = plan.instances[i];
    const int jobs = instance.data.job_count;
    for (std::size_t t = 0; t < a.fun_types.size(); ++t) {
      for (std::size_t w = 0; w < a.population_sizes.size(); ++w) {
        for (std::size_t c = 0; c < plan.configurations.size(); ++c) {
          const Configuration& configuration = plan.configurations[c];
          // The iterated greedy has neither a type nor a population: its runs come once, with
          // the first of each.
          const bool greedy = configuration.algorithm.kind == AlgorithmKind::iterated_greedy;
          if (greedy && (t > 0 || w > 0)) continue;
          for (int r = 1; r <= a.replications; ++r) {
            ++run.number;
            run.instance = static_cast<int>(i);
            run.weights = static_cast<int>(w);
            run.configuration = static_cast<int>(c);
            run.description = {jobs, a.fun_types[t], a.population_sizes[w], r};
            run.files =
                plan.stated.fronts == FrontNaming::legacy
                    ? legacy_file_names(fun_type_number(a.fun_types[t]), jobs, r, a.objective_count)
                    : by_run_file_names(instance.name, algorithm_name(plan, run), r,
                                        configuration.file_part);
            take(run);
          }
        }
      }
    }
  }
}

int run_count(const SweepPlan& plan) {
  int count = 0;
  for_each_sweep_run(plan, [&](const SweepRun&) { ++count; });
  return count;
}

std::vector<SweepRun> list_sweep_runs(const SweepPlan& plan) {
  std::vector<SweepRun> runs;
  for_each_sweep_run(plan, [&](const SweepRun& run) { runs.push_back(run); });
  return runs;
}

const ExperimentPreset& algorithm_of(const SweepPlan& plan, const SweepRun& run) {
  return plan.configurations[run.configuration].algorithm;
}

std::string algorithm_name(const SweepPlan& plan, const SweepRun& run) {
  const ExperimentPreset& a = algorithm_of(plan, run);
  switch (a.kind) {
    case AlgorithmKind::decomposition:
      return decomposition_name(fun_type_number(run.description.fun_type),
                                run.description.population_size);
    case AlgorithmKind::iterated_greedy:
      return "IG-" + std::string(variant_info(single_objectives, a.objective).word);
  }
  return {};
}

std::string configuration_label(const SweepPlan& plan, const SweepRun& run) {
  return algorithm_name(plan, run) + plan.configurations[run.configuration].label;
}

void check_files_of_their_own(const SweepPlan& plan, PlanProblems& problems) {
  std::unordered_map<std::string, int> first_writer;
  std::set<std::string> reported;
  for_each_sweep_run(plan, [&](const SweepRun& run) {
    const auto [at, inserted] = first_writer.emplace(run.files.front, run.number);
    if (inserted || !reported.insert(run.files.front).second) return;
    problems.at(
        place_of(plan.stated,
                 plan.stated.fronts == FrontNaming::legacy ? "experiment.fronts" : "experiment"),
        "runs " + std::to_string(at->second) + " and " + std::to_string(run.number) +
            " would both write " + run.files.front +
            (plan.stated.fronts == FrontNaming::legacy
                 ? ": the legacy names carry only the type, job count and replication"
                 : ""));
  });
}

std::string run_file(const SweepPlan& plan, const std::string& name) {
  return in_folder(plan.results(), name);
}

std::vector<SourceStart> source_starts(const SweepPlan& plan, const std::vector<SweepRun>& runs) {
  std::vector<SourceStart> starts;
  starts.reserve(runs.size());
  if (plan.stated.seeding == Seeding::independent) {
    for (const SweepRun& run : runs) starts.push_back(independent_start(plan, run));
    return starts;
  }
  // The state of a fresh process, moved on run by run up to each wanted run.
  RandomState state;
  std::size_t next = 0;
  for (const SweepRun& run : list_sweep_runs(plan)) {
    if (next == runs.size()) break;
    if (run.number == runs[next].number) {
      starts.push_back({next_run_seed(state.seed), state.rand15_state});
      ++next;
    }
    const PlanWeights& weights = plan.weights[run.weights];
    state = state_after_run(
        state, algorithm_of(plan, run),
        {run.description.job_count, weights.vector_count, run.description.population_size});
  }
  return starts;
}

void seed_sources(const SourceStart& start) {
  if (start.carried_on) {
    advance_seed();
    return;
  }
  random_state.seed = start.run_seed;
  random_state.uniform_state = -start.run_seed;
  random_state.rand15_state = start.rand15_state;
}

}  // namespace karvo

#include "sweep/sweep_runs.hpp"

#include "core/file_names.hpp"
#include "core/text_hash.hpp"
#include "engine/draw_schedule.hpp"
#include "random/random_state.hpp"
#include "random/seed_schedule.hpp"

namespace karvo {

namespace {

std::string by_run_stem(const std::string& instance, const RunDescription& run) {
  return instance + "_F" + std::to_string(fun_type_number(run.fun_type)) + "_P" +
         std::to_string(run.population_size) + "_R" + std::to_string(run.replication);
}

std::string joined(const std::string& folder, const std::string& file) {
  return folder == "." ? file : folder + "/" + file;
}

// SplitMix64's output function: a bijection that spreads every input bit over the output.
std::uint64_t mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

SourceStart independent_start(const SweepPlan& plan, const SweepRun& run) {
  const RunDescription& d = run.description;
  const std::string key = plan.instances[run.instance].name + "/" +
                          std::to_string(fun_type_number(d.fun_type)) + "/" +
                          std::to_string(d.population_size) + "/" + std::to_string(d.replication);
  const std::uint64_t h = mixed(plan.seed ^ mixed(text_hash(key)));
  const std::uint64_t g = mixed(h);
  SourceStart start;
  start.run_seed = static_cast<std::int32_t>(1 + h % 2147483646u);
  start.rand15_state = static_cast<std::uint32_t>(g >> 32);
  return start;
}

}  // namespace

std::vector<SweepRun> list_sweep_runs(const SweepPlan& plan) {
  std::vector<SweepRun> runs;
  const ExperimentPreset& a = plan.algorithm;
  const int objectives = a.objective_count;
  for (std::size_t i = 0; i < plan.instances.size(); ++i) {
    const PlanInstance& instance = plan.instances[i];
    for (const ScalarizingType type : a.fun_types) {
      for (std::size_t w = 0; w < a.population_sizes.size(); ++w) {
        for (int r = 1; r <= a.replications; ++r) {
          SweepRun run;
          run.number = static_cast<int>(runs.size()) + 1;
          run.instance = static_cast<int>(i);
          run.weights = static_cast<int>(w);
          run.description = {instance.data.job_count, type, a.population_sizes[w], r};
          const int f = fun_type_number(type);
          if (plan.fronts == FrontNaming::legacy) {
            run.front_file = joined(plan.results, front_file_name(f, instance.data.job_count, r));
            run.time_log_file =
                joined(plan.results, time_log_name(f, instance.data.job_count, objectives));
          } else {
            const std::string stem = by_run_stem(instance.name, run.description);
            run.front_file = joined(plan.results, stem + ".dat");
            run.time_log_file = joined(
                plan.results, "TimeLOG/" + instance.name + "_F" + std::to_string(f) + "_P" +
                                  std::to_string(run.description.population_size) + "_LOG.dat");
          }
          runs.push_back(std::move(run));
        }
      }
    }
  }
  return runs;
}

std::string front_file_in_results(const SweepPlan& plan, const SweepRun& run) {
  if (plan.results == ".") return run.front_file;
  return run.front_file.substr(plan.results.size() + 1);
}

std::vector<SourceStart> source_starts(const SweepPlan& plan, const std::vector<SweepRun>& runs) {
  std::vector<SourceStart> starts;
  starts.reserve(runs.size());
  if (plan.seeding == Seeding::independent) {
    for (const SweepRun& run : runs) starts.push_back(independent_start(plan, run));
    return starts;
  }
  // The state of a fresh process, moved on run by run up to each wanted run.
  const RandomState saved = random_state;
  random_state = RandomState{};
  const std::vector<SweepRun> all = list_sweep_runs(plan);
  std::size_t next = 0;
  for (const SweepRun& run : all) {
    if (next == runs.size()) break;
    if (run.number == runs[next].number) {
      const RandomState before = random_state;
      advance_seed();
      starts.push_back({random_state.seed, before.rand15_state});
      random_state = before;
      ++next;
    }
    const PlanWeights& weights = plan.weights[run.weights];
    skip_run_draws(plan.algorithm, {run.description.job_count, weights.vector_count,
                                    run.description.population_size});
  }
  random_state = saved;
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

/*
 * Works out from a run's number alone what the run is, what its files are called and where its
 * random sources start. Division splits the number into instance, design and replication;
 * counting, listing, checking and seeding rest on that one numbering, so changing it changes them
 * together. The two checks go over the numbered runs and add what they find to the plan's
 * problems. SourceStarts carries state from one call to the next and needs rising run numbers, and
 * seed_sources puts a start into the shared random_state before a run draws.
 */
#include "sweep/sweep_runs.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>

#include "core/safe_name.hpp"
#include "core/text_hash.hpp"
#include "engine/draw_schedule.hpp"
#include "random/random_state.hpp"
#include "random/seed_schedule.hpp"

namespace karvo {

namespace {

// SplitMix64's output function: a bijection that spreads every input bit over the output.
std::uint64_t mixed(std::uint64_t x) {
  // Each step (an addition modulo 2^64, a xor with a right shift, a product with an odd number)
  // can be undone, so different inputs never meet in one output.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The run's number takes no part in the key, so a run keeps its start when its place in the plan
// changes. Whatever alters the key alters the run's draws.
SourceStart independent_start(const SweepPlan& plan, const SweepRun& run) {
  const RunDescription& d = run.description;
  const std::string key =
      seeding_key(plan.configurations[run.configuration], plan.instances[run.instance].name,
                  fun_type_number(d.fun_type), d.population_size, d.replication);
  const std::uint64_t h = mixed(plan.stated.seed ^ mixed(text_hash(key)));
  const std::uint64_t g = mixed(h);
  SourceStart start;
  // The remainder is 0 to 2147483645, so the seed is 1 to 2147483646: never zero, and seed_sources
  // can negate it within 32 bits.
  start.run_seed = static_cast<std::int32_t>(1 + h % 2147483646u);
  start.rand15_state = static_cast<std::uint32_t>(g >> 32);
  return start;
}

// Whether no two runs of the plan write the same front, found from the fronts of the first and
// the last replication of each instance and design alone: when a front's name ends in its
// replication's digits after a character that is not one, and then ".dat" (as the two runs'
// names show), two runs of different replications never share a name, and two of the same one
// share it only when their first replications do. No when that is not shown, or when two first
// replications' names may be the same (their hashes are).
bool fronts_named_apart(const SweepPlan& plan) {
  const int replications = plan.algorithm().replications;
  const int count = run_count(plan);
  std::vector<std::uint64_t> hashes;
  // Replications vary fastest in the numbering: with 30 of them this visits runs 1, 31, 61. With
  // none, the count is 0 and the loop does not start.
  for (int first = 1; first <= count; first += replications) {
    const std::string front = sweep_run(plan, first).files.front;
    if (replications > 1) {
      // Six characters hold "1.dat" and one before it, so that front[digit - 1] exists.
      if (front.size() < 6) return false;
      const std::size_t digit = front.size() - 5;  // where "1.dat" would start
      // With 30 replications, "a_1.dat" passes if the last one is "a_30.dat". A digit before the 1
      // is refused, since "a11.dat" could be replication 1 of "a1" or 11 of "a".
      if (front.compare(digit, 5, "1.dat") != 0 ||
          std::isdigit(static_cast<unsigned char>(front[digit - 1])) ||
          sweep_run(plan, first + replications - 1).files.front !=
              front.substr(0, digit) + std::to_string(replications) + ".dat") {
        return false;
      }
    }
    hashes.push_back(text_hash(front));
  }
  std::sort(hashes.begin(), hashes.end());
  // Two different names with equal hashes only cost the caller its full comparison of names, not a
  // false report.
  return std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end();
}

// Run `number` of the plan without its file names.
SweepRun sweep_run_place(const SweepPlan& plan, int number) {
  const ExperimentPreset& a = plan.algorithm();
  const int replications = a.replications;
  const int per_instance = static_cast<int>(plan.designs.size()) * replications;
  // With 3 designs and 10 replications, run 47 has index 46: instance 46 / 30 = 1, design 46 % 30
  // / 10 = 1, replication 46 % 10 + 1 = 7.
  const int index = number - 1;
  const RunDesign& design =
      plan.designs[static_cast<std::size_t>(index % per_instance / replications)];
  SweepRun run;
  run.number = number;
  run.instance = index / per_instance;
  run.weights = design.weights;
  run.configuration = design.configuration;
  // The population size is looked up by the weights index, so population_sizes must run parallel
  // to the plan's weights.
  run.description = {plan.instances[run.instance].data.job_count, a.fun_types[design.fun_type],
                     a.population_sizes[design.weights], index % replications + 1};
  return run;
}

}  // namespace

int run_count(const SweepPlan& plan) {
  return static_cast<int>(plan.instances.size() * plan.designs.size()) *
         plan.algorithm().replications;
}

SweepRun sweep_run(const SweepPlan& plan, int number) {
  SweepRun run = sweep_run_place(plan, number);
  const PlanInstance& instance = plan.instances[run.instance];
  const int fun_type = fun_type_number(run.description.fun_type);
  const int replication = run.description.replication;
  // The legacy names are given neither the instance's name nor the configuration, so two instances
  // of equal job count get the same ones; check_files_of_their_own looks for such pairs.
  run.files = plan.stated.fronts == FrontNaming::legacy
                  ? legacy_file_names(fun_type, instance.data.job_count, replication,
                                      plan.algorithm().objective_count)
                  : by_run_file_names(instance.name, algorithm_name(plan, run), replication);
  return run;
}

void for_each_sweep_run(const SweepPlan& plan, const std::function<void(const SweepRun&)>& take) {
  const int count = run_count(plan);
  // Each run is a temporary that ends with its call, so `take` must copy what it keeps.
  for (int number = 1; number <= count; ++number) take(sweep_run(plan, number));
}

std::vector<SweepRun> list_sweep_runs(const SweepPlan& plan) {
  std::vector<SweepRun> runs;
  for_each_sweep_run(plan, [&](const SweepRun& run) { runs.push_back(run); });
  return runs;
}

RunRanges all_runs(const SweepPlan& plan) {
  const int count = run_count(plan);
  return count > 0 ? RunRanges{{1, count}} : RunRanges{};
}

const ExperimentPreset& algorithm_of(const SweepPlan& plan, const SweepRun& run) {
  return plan.configurations[run.configuration].algorithm;
}

std::string algorithm_name(const SweepPlan& plan, const SweepRun& run) {
  return configuration_file_name(plan.configurations[run.configuration],
                                 fun_type_number(run.description.fun_type),
                                 run.description.population_size);
}

std::string configuration_label(const SweepPlan& plan, const SweepRun& run) {
  return configuration_label(plan.configurations[run.configuration],
                             fun_type_number(run.description.fun_type),
                             run.description.population_size);
}

void check_file_names(const SweepPlan& plan, PlanProblems& problems) {
  const int replications = plan.algorithm().replications;
  const int count = run_count(plan);
  std::set<std::string> reported;
  for (int first = 1; first <= count; first += replications) {
    // The first and last replications have the shortest and longest numbers, and stand for those
    // between. With a single replication both are the same run, and `reported` keeps that to one
    // line.
    for (const int number : {first, first + replications - 1}) {
      const SweepRun run = sweep_run(plan, number);
      for (const std::string* name :
           {&run.files.front, &run.files.schedules, &run.files.snapshots}) {
        if (name->empty() || is_safe_relative_path(*name)) continue;
        const std::string label = configuration_label(plan, run);
        if (!reported.insert(label).second) continue;
        problems.at(place_of(plan.stated,
                             plan.stated.configurations.empty() ? "algorithm" : "configuration"),
                    "the runs of " + label + " would write " + *name +
                        ", a name their records cannot hold (" + std::string(safe_path_rule) +
                        "); a shorter name, or other values of its swept keys, would do");
      }
    }
  }
}

void check_files_of_their_own(const SweepPlan& plan, PlanProblems& problems) {
  // The quick test spares most of the memory: what follows holds the front's name of every run.
  if (fronts_named_apart(plan)) return;
  std::unordered_map<std::string, int> first_writer;
  std::set<std::string> reported;
  for_each_sweep_run(plan, [&](const SweepRun& run) {
    const auto [at, inserted] = first_writer.emplace(run.files.front, run.number);
    // emplace leaves an existing entry alone, so at->second stays the first writer. If runs 1, 5
    // and 9 share a front, run 5 is reported against run 1 and run 9 adds nothing.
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

SourceStart SourceStarts::of(const SweepRun& run) {
  if (plan_.stated.seeding == Seeding::independent) return independent_start(plan_, run);
  // Runs left out of a selection are still counted: asked first for run 4, this takes in runs 1 to
  // 3, so run 4 starts as in a whole sweep. The state cannot go back, hence the rising order.
  for (; next_ < run.number; ++next_) {
    const SweepRun before = sweep_run_place(plan_, next_);
    state_ =
        state_after_run(state_, algorithm_of(plan_, before),
                        {before.description.job_count, plan_.weights[before.weights].vector_count,
                         before.description.population_size});
  }
  return {next_run_seed(state_.seed), state_.rand15_state};
}

void seed_sources(const SourceStart& start) {
  // A carried-on start leaves its other two fields unread and the 15-bit source untouched.
  if (start.carried_on) {
    advance_seed();
    return;
  }
  random_state.seed = start.run_seed;
  // The negative sign is what arms the uniform source, so run_seed must be above zero.
  random_state.uniform_state = -start.run_seed;
  random_state.rand15_state = start.rand15_state;
}

}  // namespace karvo

/*
 * Expands a plan into the configurations its runs use, and builds the texts that tell those runs
 * apart. configurations_of makes a base configuration from the plan, or from a plan_of copy for
 * one named table, and combinations multiplies it by the swept values while filling the label,
 * file and key texts. run_designs refers to the resulting list by index, so its order must not
 * change afterwards. The functions for labels, file names and seeding keys put a name or design in
 * front of those texts. Counting takes the same plan_of step but multiplies list sizes instead.
 */
#include "plan/configurations.hpp"

#include "plan/key_needs.hpp"
#include "plan/plan_keys.hpp"
#include "plan/plan_reader.hpp"

namespace karvo {

namespace {

// A value as a label or a file name shows it: a word bare, a number as the plan writes it.
std::string value_word(const PlanValue& value) {
  if (const std::string* word = std::get_if<std::string>(&value.value)) return *word;
  return plan_value_text(value);
}

// The configurations of `plan`'s swept keys, each starting from `base`. The label names only the
// swept values the configuration reads (an iterated greedy's, not the crossover's); the file
// names and seeding keys name them all, as they always did.
std::vector<Configuration> combinations(const Plan& plan, const Configuration& base) {
  // Each configuration with the label item of every swept key, in order.
  std::vector<std::pair<Configuration, std::vector<std::string>>> built{{base, {}}};
  // Each swept key replaces every configuration built so far by one copy per value. Values a, b
  // followed by 10, 20 grow the list from 1 to 2 to 4, in the order a-10, a-20, b-10, b-20; a key
  // with no values would leave none.
  for (const SweptKey& swept : plan.swept) {
    const PlanKey<Plan>& key = *find_plan_key(swept.name);
    decltype(built) extended;
    for (const auto& [configuration, items] : built) {
      for (const PlanValue& value : swept.values) {
        Configuration next = configuration;
        Plan scratch;
        // key.read writes into a whole Plan, so a scratch one carries the algorithm in and out.
        // Starting from this configuration's algorithm keeps the values of the keys swept earlier;
        // whatever else the read sets is dropped.
        scratch.algorithm = configuration.algorithm;
        key.read(value, scratch);
        next.algorithm = scratch.algorithm;
        const std::string word = value_word(value);
        const std::string name(key.name);
        next.file_part += "_" + name + "-" + word;
        next.key_part += name + "=" + word + "/";
        std::vector<std::string> more = items;
        more.push_back(" " + name + "=" + word);
        extended.emplace_back(std::move(next), std::move(more));
      }
    }
    built = std::move(extended);
  }
  std::vector<Configuration> configurations;
  // Labels wait until every swept value is set, because whether one key is read can depend on
  // another swept after it. items[k] belongs to plan.swept[k], as each pass above appended one
  // item.
  Plan scratch = plan;
  for (auto& [configuration, items] : built) {
    scratch.algorithm = configuration.algorithm;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (key_is_read(plan.swept[k].name, scratch)) configuration.label += items[k];
    }
    configurations.push_back(std::move(configuration));
  }
  return configurations;
}

std::int64_t combination_count(const Plan& plan) {
  std::int64_t count = 1;
  for (const SweptKey& swept : plan.swept) {
    count = saturated_product(count, static_cast<std::int64_t>(swept.values.size()));
  }
  return count;
}

// The run's algorithm before the swept values, with `separator` between a name and its design.
std::string algorithm_part(const Configuration& configuration, int fun_type, int population,
                           char separator) {
  // The separator plays no part here: without a name, the algorithm's own name leads both labels
  // and file names.
  if (configuration.name.empty())
    return algorithm_name(configuration.algorithm, fun_type, population);
  std::string part = configuration.name;
  if (configuration.names_design) {
    part.push_back(separator);
    part.append(decomposition_name(fun_type, population));
  }
  return part;
}

}  // namespace

Plan plan_of(const Plan& plan, const NamedConfiguration& configuration) {
  Plan own = plan;
  // Left in place, these would make configurations_of expand every named table again instead of
  // the swept keys of this copy alone.
  own.configurations.clear();
  for (const ConfigurationSetting& setting : configuration.settings) {
    set_plan_value(own, *find_plan_key(setting.name), setting.value);
  }
  return own;
}

std::vector<Configuration> configurations_of(const Plan& plan) {
  if (plan.configurations.empty()) {
    Configuration own;
    own.algorithm = plan.algorithm;
    return combinations(plan, own);
  }
  // With one type and one population size the design would tell no runs apart, so named
  // configurations then leave it out.
  const bool several_designs =
      plan.algorithm.fun_types.size() > 1 || plan.algorithm.population_sizes.size() > 1;
  std::vector<Configuration> configurations;
  for (const NamedConfiguration& named : plan.configurations) {
    const Plan own = plan_of(plan, named);
    Configuration base;
    base.algorithm = own.algorithm;
    base.name = named.name;
    base.names_design = several_designs && runs_by_type_and_population(own.algorithm);
    for (Configuration& configuration : combinations(own, base)) {
      configurations.push_back(std::move(configuration));
    }
  }
  return configurations;
}

std::int64_t configuration_count(const Plan& plan) {
  if (plan.configurations.empty()) return combination_count(plan);
  std::int64_t count = 0;
  for (const NamedConfiguration& named : plan.configurations) {
    count += combination_count(plan_of(plan, named));
    // The total is partial here: it tells that the limit is passed, not by how much.
    if (count > max_plan_runs) return count;  // enough to refuse, and no overflow
  }
  return count;
}

std::vector<RunDesign> run_designs(const ExperimentPreset& algorithm,
                                   std::span<const Configuration> configurations) {
  std::vector<RunDesign> designs;
  for (std::size_t t = 0; t < algorithm.fun_types.size(); ++t) {
    for (std::size_t w = 0; w < algorithm.population_sizes.size(); ++w) {
      for (std::size_t c = 0; c < configurations.size(); ++c) {
        // Two types, three population sizes, one configuration that runs by them and one that does
        // not give 6 + 1 = 7 designs, the single one at t = 0, w = 0.
        if (!runs_by_type_and_population(configurations[c].algorithm) && (t > 0 || w > 0)) {
          continue;
        }
        designs.push_back({static_cast<int>(t), static_cast<int>(w), static_cast<int>(c)});
      }
    }
  }
  return designs;
}

std::string decomposition_name(int fun_type, int population) {
  std::string name = "F";  // built step by step: g++ 12 warns of "F" + std::to_string(...)
  name += std::to_string(fun_type);
  name += "_P";
  name += std::to_string(population);
  return name;
}

std::string algorithm_name(const ExperimentPreset& algorithm, int fun_type, int population) {
  switch (algorithm.kind) {
    case AlgorithmKind::decomposition:
      return decomposition_name(fun_type, population);
    case AlgorithmKind::iterated_greedy:
      return "IG-" + std::string(objective_label(algorithm.objective));
    case AlgorithmKind::epsilon_greedy:
    case AlgorithmKind::pareto_local_search:
    case AlgorithmKind::restarted_pareto_greedy:
    case AlgorithmKind::two_phase_pareto_search:
      return std::string(kind_name(algorithm.kind));
  }
  return {};
}

std::string_view kind_name(AlgorithmKind kind) {
  switch (kind) {
    case AlgorithmKind::decomposition:
      return "F";
    case AlgorithmKind::iterated_greedy:
      return "IG";
    case AlgorithmKind::epsilon_greedy:
      return "EIG";
    case AlgorithmKind::pareto_local_search:
      return "PLS";
    case AlgorithmKind::restarted_pareto_greedy:
      return "RIPG";
    case AlgorithmKind::two_phase_pareto_search:
      return "TPLS-PLS";
  }
  return {};
}

std::string configuration_label(const Configuration& configuration, int fun_type, int population) {
  return algorithm_part(configuration, fun_type, population, ' ') + configuration.label;
}

std::string configuration_file_name(const Configuration& configuration, int fun_type,
                                    int population) {
  return algorithm_part(configuration, fun_type, population, '_') + configuration.file_part;
}

// Type 2, population 100 and replication 3 of "memetic" on ta021 with crossover swept to every
// give "ta021/memetic/2/100/crossover=every/3". The key ignores names_design, so adding a second
// type to a plan keeps the keys of its earlier runs. Any change to this format or to key_part
// changes the keys, and with them the seeds of independent runs.
std::string seeding_key(const Configuration& configuration, const std::string& instance,
                        int fun_type, int population, int replication) {
  // A kind without types and populations names itself in the key instead, so that changing the
  // plan's types or populations leaves its runs as they were.
  const std::string design = runs_by_type_and_population(configuration.algorithm)
                                 ? std::to_string(fun_type) + "/" + std::to_string(population)
                                 : std::string(kind_name(configuration.algorithm.kind));
  const std::string name = configuration.name.empty() ? "" : configuration.name + "/";
  return instance + "/" + name + design + "/" + configuration.key_part +
         std::to_string(replication);
}

}  // namespace karvo

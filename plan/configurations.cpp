#include "plan/configurations.hpp"

#include "plan/plan_keys.hpp"

namespace karvo {

namespace {

// A value as a label or a file name shows it: a word bare, a number as the plan writes it.
std::string value_word(const PlanValue& value) {
  if (const std::string* word = std::get_if<std::string>(&value.value)) return *word;
  return plan_value_text(value);
}

}  // namespace

std::vector<Configuration> configurations_of(const Plan& plan) {
  std::vector<Configuration> configurations{{plan.algorithm, "", "", ""}};
  for (const SweptKey& swept : plan.swept) {
    const PlanKey<Plan>& key = *find_plan_key(swept.name);
    std::vector<Configuration> extended;
    for (const Configuration& configuration : configurations) {
      for (const PlanValue& value : swept.values) {
        Plan scratch;
        scratch.algorithm = configuration.algorithm;
        key.read(value, scratch);
        const std::string word = value_word(value);
        const std::string name(key.name);
        extended.push_back({scratch.algorithm, configuration.label + " " + name + "=" + word,
                            configuration.file_part + "_" + name + "-" + word,
                            configuration.key_part + name + "=" + word + "/"});
      }
    }
    configurations = std::move(extended);
  }
  return configurations;
}

std::vector<RunDesign> run_designs(const ExperimentPreset& algorithm,
                                   std::span<const Configuration> configurations) {
  std::vector<RunDesign> designs;
  for (std::size_t t = 0; t < algorithm.fun_types.size(); ++t) {
    for (std::size_t w = 0; w < algorithm.population_sizes.size(); ++w) {
      for (std::size_t c = 0; c < configurations.size(); ++c) {
        if (!runs_by_type_and_population(configurations[c].algorithm) && (t > 0 || w > 0)) {
          continue;
        }
        designs.push_back({static_cast<int>(t), static_cast<int>(w), static_cast<int>(c)});
      }
    }
  }
  return designs;
}

std::int64_t configuration_count(const Plan& plan) {
  std::int64_t count = 1;
  for (const SweptKey& swept : plan.swept) {
    count = saturated_product(count, static_cast<std::int64_t>(swept.values.size()));
  }
  return count;
}

}  // namespace karvo

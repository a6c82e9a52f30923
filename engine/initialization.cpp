#include "engine/initialization.hpp"

#include <sstream>

#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "core/settings.hpp"
#include "engine/neighbourhoods.hpp"
#include "engine/reference_point.hpp"
#include "engine/snapshots.hpp"
#include "engine/variation_operators.hpp"
#include "engine/weight_vectors.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

void initialize_population(Population& population, NondominatedArchive& archive) {
  initialize_population(
      population, archive,
      weights_file_name(settings.preset.objective_count, settings.population_size), std::nullopt);
}

void initialize_population(Population& population, NondominatedArchive& archive,
                           const std::string& file_name,
                           const std::optional<std::string>& weights_text) {
  if (weights_text) {
    std::istringstream text(*weights_text);
    settings.subproblem_count = parse_weights(text, file_name, population);
  } else {
    settings.subproblem_count = load_weights(file_name, population);
  }
  const int count = settings.subproblem_count;
  if (count > 0 && count < settings.preset.neighbourhood_size + 1) {
    report_problem(file_name, "a full neighbourhood needs " +
                                  std::to_string(settings.preset.neighbourhood_size + 1) +
                                  " weight vectors, the file holds " + std::to_string(count) +
                                  "; neighbourhoods hold " + std::to_string(count - 1) +
                                  " other subproblems");
  }
  assign_fun_types(population);
  build_neighbourhoods(population, settings.preset.neighbourhood_size);
  Individual x;
  for (int i = 0; i < count; ++i) {
    x.clear();
    randomize_sequence(x);
    evaluate_remembered(x, -1, settings.job_count, settings.machine_count);
    population[i].current = x;
    remember_last_evaluation(i);
    update_reference_point(x);
    update_archive(x, archive);
    ++settings.evaluation_count;
    note_evaluation(archive);
  }
}

}  // namespace karvo

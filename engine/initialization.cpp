#include "engine/initialization.hpp"

#include <sstream>

#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/neighbourhoods.hpp"
#include "engine/reference_point.hpp"
#include "engine/run_draws.hpp"
#include "engine/schedule_judge.hpp"
#include "engine/snapshots.hpp"
#include "engine/weight_vectors.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

// The live subproblem other than `other` with the largest weight on objective k, the first of
// equal ones.
int end_subproblem(Population& population, int count, int k, int other) {
  int end = -1;
  for (int i = 0; i < count; ++i) {
    if (i == other) continue;
    if (end < 0 || population[i].weight[k] > population[end].weight[k]) end = i;
  }
  return end;
}

// The run's road of the start schedules: each drawn as its subproblem's current schedule, then
// evaluated and offered to the reference point and the archive.
class EvaluatedStarts {
 public:
  EvaluatedStarts(Population& population, NondominatedArchive& archive)
      : population_(population), archive_(archive) {}

  Individual& start_schedule(int i) { return population_[i].current; }

  // No budget test: the random start always spends one evaluation per subproblem.
  void evaluate_start(int i) {
    Individual& x = population_[i].current;
    evaluate_remembered(x, -1, settings.job_count, settings.machine_count);
    remember_last_evaluation(i);
    update_reference_point(x);
    update_archive(x, archive_);
    ++settings.evaluation_count;
    note_evaluation(archive_);
  }

  // In index order while the budget lasts: the subproblem of the largest weight of objective 0
  // is seeded by that objective's construction, the other one of the largest weight of objective
  // 1 (with two objectives) by objective 1's (NEH for the makespan, the earliest-due-date order
  // improved by insertion for the maximum tardiness, ...), each the best complete schedule of
  // its construction by its own rule; every other subproblem's random schedule is evaluated. A
  // construction cut short by the budget ends the initialization, leaving that subproblem and
  // those after it unevaluated; the run then ends, since no evaluation is left.
  void construct_starts() {
    const int count = settings.subproblem_count;
    const int first_end = end_subproblem(population_, count, 0, -1);
    const int second_end = settings.preset.objective_count >= 2
                               ? end_subproblem(population_, count, 1, first_end)
                               : -1;
    InsertionScratch scratch;
    Individual x;
    for (int i = 0; i < count; ++i) {
      if (budget_spent()) return;
      if (i == first_end || i == second_end) {
        const int k = i == first_end ? 0 : 1;
        ScheduleJudge judge = single_objective_judge(settings.preset.objectives[k]);
        x.clear();
        if (!construct_objective(k, scratch, judge, archive_, x)) return;
        population_[i].current = x;
        continue;
      }
      x = population_[i].current;
      evaluate_remembered(x, -1, settings.job_count, settings.machine_count);
      population_[i].current = x;
      remember_last_evaluation(i);
      offer_evaluated(x, archive_, EvaluationPurpose::construction);
    }
  }

 private:
  Population& population_;
  NondominatedArchive& archive_;
};

static_assert(StartRoad<EvaluatedStarts>);

}  // namespace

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
  EvaluatedStarts road(population, archive);
  draw_start_schedules(road);
}

}  // namespace karvo

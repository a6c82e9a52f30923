#include "engine/generation_step.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/insertion_local_search.hpp"
#include "engine/neighbour_update.hpp"
#include "engine/reference_point.hpp"
#include "engine/run_draws.hpp"
#include "engine/scalarizing.hpp"
#include "engine/schedule_judge.hpp"
#include "engine/snapshots.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

// Whether the mutation pass makes insertion moves; without the memetic options the passes run
// as they always have.
bool memetic(const ExperimentPreset& preset) {
  return preset.local_search != LocalSearch::none || preset.destruction > 0;
}

// The run's road of a child: made in a child of its own, evaluated, and passed on, in order, to
// the reference point, the archive and the neighbourhood of its subproblem. The evaluation of a
// child made from a subproblem's schedule starts after the prefix it shares with that schedule,
// whose evaluation is remembered.
class EvaluatedChildren {
 public:
  EvaluatedChildren(Population& population, NondominatedArchive& archive)
      : population_(population), archive_(archive) {
    if (memetic(settings.preset)) scratch_.emplace();
  }

  // A uniformly drawn entry of the neighbour list among its first T, where T is the number of
  // other subproblems the list holds (neighbourhood_size unless the run has fewer subproblems).
  int neighbour(int i, double u) const {
    const NeighbourList& neighbours = population_[i].neighbours;
    const int t = neighbours.count - 1;
    return neighbours.entries[static_cast<int>(u * t)];
  }

  const Individual& schedule(int s) const { return population_[s].current; }
  Individual& child() { return child_; }
  void begin_child(int parent) const { prefetch_remembered(parent); }

  // A cleared child with the parent's sequence: copy_sequence writes every sequence entry that
  // clear() would set to 0, so only the objectives need clearing.
  void copy_to_child(int parent) {
    std::fill_n(child_.objectives.begin(), settings.preset.objective_count, 0);
    copy_sequence(population_[parent].current, child_);
  }

  void offer_child(int i, int parent) {
    evaluate_and_offer(parent);
    update_neighbours(i);
    count_evaluation();
  }

  void evaluate_child(int, int parent) {
    evaluate_and_offer(parent);
    count_evaluation();
  }

  void local_search(int i, SearchBounds bounds) {
    ScheduleJudge judge = scalarized_judge(population_[i], archive_);
    // The remembered evaluation is of the child before the search.
    if (insertion_local_search(*scratch_, child_, judge, archive_, bounds)) {
      forget_last_evaluation();
    }
  }

  void update_neighbours(int i) { karvo::update_neighbours(population_, i, child_, archive_); }

  std::vector<std::int32_t>& kept() { return scratch_->kept; }
  std::vector<std::int32_t>& removed() { return scratch_->removed; }

  // The destroyed schedule rebuilt by reinserting each removed job at its best position under
  // subproblem i's scalarized objective; the positions of the last reinsertion are offered, and
  // the best of them is the child.
  bool reconstruct(int i) {
    ScheduleJudge judge = scalarized_judge(population_[i], archive_);
    if (!karvo::reconstruct(*scratch_, scratch_->kept, scratch_->removed, judge, archive_, child_,
                            EvaluationPurpose::construction)) {
      return false;
    }
    forget_last_evaluation();
    return true;
  }

 private:
  void evaluate_and_offer(int parent) {
    evaluate_remembered(child_, parent, settings.job_count, settings.machine_count);
    update_reference_point(child_);
    update_archive(child_, archive_);
  }

  void count_evaluation() {
    ++settings.evaluation_count;
    note_evaluation(archive_);
  }

  Population& population_;
  NondominatedArchive& archive_;
  Individual child_;
  std::optional<InsertionScratch> scratch_;  // with the memetic options
};

static_assert(ChildRoad<EvaluatedChildren>);

}  // namespace

void crossover_pass(Population& population, NondominatedArchive& archive) {
  EvaluatedChildren road(population, archive);
  crossover_pass_over(road);
}

void mutation_pass(Population& population, NondominatedArchive& archive) {
  EvaluatedChildren road(population, archive);
  mutation_pass_over(road);
}

std::optional<int> carry_out_generations(Population& population, NondominatedArchive& archive) {
  EvaluatedChildren road(population, archive);
  return generations_over(road);
}

}  // namespace karvo

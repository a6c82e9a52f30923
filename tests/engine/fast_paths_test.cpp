// The engine's fast paths against straightforward versions of the same steps: the neighbour
// update (scale kept by the archive, divisions remembered between updates, the objective count
// as a constant), the crossover (branch-free middle, equal parents copied) and the population's
// slots constructed on first use.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/generation_step.hpp"
#include "engine/neighbour_update.hpp"
#include "engine/reference_point.hpp"
#include "engine/scalarizing.hpp"
#include "engine/variation_operators.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/integer_source.hpp"
#include "random/random_state.hpp"
#include "records/population.hpp"

namespace karvo {

namespace {

// The neighbour update as the generation step describes it: a walk over the archive for the
// scale, then two scalarize calls per neighbour.
void straightforward_update(Population& population, int i, const Individual& child,
                            const NondominatedArchive& archive) {
  Scale scale{};
  for (int k = 0; k < settings.preset.objective_count; ++k) {
    std::int32_t top = 0;
    for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
      top = std::max(top, node->member.objectives[k]);
    }
    scale[k] = static_cast<double>(top - reference_point.components[k]);
  }
  const NeighbourList& neighbours = population[i].neighbours;
  for (int e = 0; e < neighbours.count; ++e) {
    Subproblem& neighbour = population[neighbours.entries[e]];
    const double child_value =
        scalarize(child.objectives, neighbour.weight, neighbour.fun_type, scale);
    const double current_value =
        scalarize(neighbour.current.objectives, neighbour.weight, neighbour.fun_type, scale);
    if (child_value < current_value) neighbour.current = child;
  }
}

// The two-point crossover as the operator describes it, scanning b with a branch.
void straightforward_crossover(const std::int32_t* a, const std::int32_t* b, int n,
                               std::int32_t* child) {
  int c1 = 0;
  int c2 = 0;
  do {
    c1 = draw_index(n);
    c2 = draw_index(n);
  } while (c1 == c2);
  const int p = std::min(c1, c2);
  const int q = std::max(c1, c2);
  std::vector<bool> placed(n, false);
  for (int i = 0; i <= p; ++i) placed[a[i]] = true;
  for (int i = q + 1; i < n; ++i) placed[a[i]] = true;
  std::copy_n(a, n, child);
  int next_free = p + 1;
  for (int i = 0; i < n && next_free <= q; ++i) {
    if (!placed[b[i]]) child[next_free++] = b[i];
  }
}

class FastPaths : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }

  // The same random subproblems in both populations: weights with some exact 0s and 1s,
  // every type (other types give 0.0), random neighbour lists, random current objectives.
  void fill(Population& a, Population& b, int count, int m) {
    std::uniform_int_distribution<int> objective(0, 60);
    std::uniform_int_distribution<int> index(0, count - 1);
    std::uniform_int_distribution<int> type(0, 4);
    std::uniform_real_distribution<double> weight(0.0, 1.0);
    for (int s = 0; s < count; ++s) {
      WeightVector w{};
      for (int k = 0; k < m; ++k) w[k] = s % 7 == 0 ? (k == 0 ? 1.0 : 0.0) : weight(generator);
      const int fun_type = type(generator);
      NeighbourList neighbours;
      neighbours.count = 1 + s % 6;
      neighbours.entries[0] = s;
      for (int e = 1; e < neighbours.count; ++e) neighbours.entries[e] = index(generator);
      Individual current;
      std::iota(current.sequence.begin(), current.sequence.begin() + settings.job_count, 0);
      for (int k = 0; k < m; ++k) current.objectives[k] = objective(generator);
      for (Population* population : {&a, &b}) {
        Subproblem& subproblem = (*population)[s];
        subproblem.weight = w;
        subproblem.fun_type = ScalarizingType{fun_type};
        subproblem.neighbours = neighbours;
        subproblem.current = current;
      }
    }
  }

  std::mt19937 generator{2718};
};

TEST_F(FastPaths, NeighbourUpdateReplacesExactlyWhereTheStraightforwardUpdateDoes) {
  for (const int m : {2, 3, 2, 4, 1}) {
    SCOPED_TRACE(testing::Message() << m << " objectives");
    settings.preset.objective_count = m;
    settings.job_count = 6;
    constexpr int count = 40;
    Population fast;
    Population straightforward;
    fill(fast, straightforward, count, m);
    NondominatedArchive archive;
    std::uniform_int_distribution<int> objective(0, 60);
    std::uniform_int_distribution<int> subproblem(0, count - 1);
    std::uniform_int_distribution<int> chance(0, 9);
    for (int k = 0; k < m; ++k) reference_point.components[k] = 5;
    auto child = std::make_unique<Individual>();
    for (int step = 0; step < 4000; ++step) {
      // Children with few distinct objective values, so that ties, equal scale components
      // (zero scales) and unchanged scales between updates all occur.
      std::shuffle(child->sequence.begin(), child->sequence.begin() + 6, generator);
      for (int k = 0; k < m; ++k) child->objectives[k] = objective(generator);
      if (chance(generator) == 0) {
        for (int k = 0; k < m; ++k) reference_point.components[k] = objective(generator) / 4;
      }
      if (chance(generator) < 3) update_archive(*child, archive);
      if (chance(generator) == 0) archive.clear();
      const int i = subproblem(generator);
      update_neighbours(fast, i, *child, archive);
      straightforward_update(straightforward, i, *child, archive);
      // The memo's scale, kept while the archive's largest objectives and the reference point
      // stay the same, is the scale computed afresh.
      Scale scale = compute_scale(archive);
      replace_zero_scale(scale);
      for (int k = 0; k < m; ++k) {
        ASSERT_EQ(neighbour_update_memo.scale[k], scale[k])
            << "objective " << k << " step " << step;
      }
      for (int s = 0; s < count; ++s) {
        ASSERT_EQ(fast[s].current.objectives, straightforward[s].current.objectives)
            << "subproblem " << s << " after step " << step;
        ASSERT_EQ(fast[s].current.sequence, straightforward[s].current.sequence)
            << "subproblem " << s << " after step " << step;
      }
    }
  }
}

TEST_F(FastPaths, CrossoverGivesTheStraightforwardChildAndDrawsTheSame) {
  for (const int n : {2, 3, 20, 80, 1000}) {
    settings.job_count = n;
    auto a = std::make_unique<Individual>();
    auto b = std::make_unique<Individual>();
    auto child = std::make_unique<Individual>();
    std::vector<std::int32_t> expected(n);
    for (int trial = 0; trial < 300; ++trial) {
      std::iota(a->sequence.begin(), a->sequence.begin() + n, 0);
      std::shuffle(a->sequence.begin(), a->sequence.begin() + n, generator);
      // Equal parents a third of the time, as two subproblems holding the same schedule.
      b->sequence = a->sequence;
      if (trial % 3 != 0) std::shuffle(b->sequence.begin(), b->sequence.begin() + n, generator);
      const Individual& second = trial % 6 == 3 ? *a : *b;  // the same parent twice
      const std::uint32_t state = random_state.rand15_state;
      crossover(*a, second, *child);
      const std::uint32_t after = random_state.rand15_state;
      random_state.rand15_state = state;
      straightforward_crossover(a->sequence.data(), second.sequence.data(), n, expected.data());
      ASSERT_EQ(random_state.rand15_state, after) << "the draws differ";
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), child->sequence.begin()))
          << n << " jobs, trial " << trial;
    }
  }
}

TEST_F(FastPaths, PopulationSlotsAreConstructedWhenFirstReached) {
  settings.job_count = 20;
  settings.preset.objective_count = 2;
  Population population;
  population[3].fun_type = ScalarizingType{3};
  population[3].current.objectives[0] = 42;
  const Population& read_only = population;
  for (const int s : {999, 0, 3, 500}) {
    const Subproblem& subproblem = read_only[s];
    if (s == 3) {
      EXPECT_EQ(fun_type_number(subproblem.fun_type), 3);
      EXPECT_EQ(subproblem.current.objectives[0], 42);
      continue;
    }
    EXPECT_EQ(subproblem.neighbours.count, 0) << "slot " << s;
    EXPECT_EQ(subproblem.weight, WeightVector{}) << "slot " << s;
    EXPECT_EQ(fun_type_number(subproblem.fun_type), 0) << "slot " << s;
    EXPECT_EQ(subproblem.current.objectives, Objectives{}) << "slot " << s;
    EXPECT_TRUE(std::all_of(subproblem.current.sequence.begin(),
                            subproblem.current.sequence.begin() + 20,
                            [](std::int32_t job) { return job == 0; }))
        << "slot " << s;
  }
}

}  // namespace

TEST_F(FastPaths, NeighbourUpdateSeesAChangeOfTheCurrentScheduleInAnyObjective) {
  // The remembered divisions of a current schedule must not be reused once any of its
  // objectives differs, under an unchanged scale and reference point.
  settings.preset.objective_count = 2;
  settings.job_count = 3;
  for (const int changed : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "objective " << changed << " changed");
    reference_point.components = {0, 0};
    NondominatedArchive archive;
    auto member = std::make_unique<Individual>();
    member->objectives = {100, 100};
    update_archive(*member, archive);  // scale (100, 100)
    Population population;
    Subproblem& subproblem = population[0];
    subproblem.weight = {0.5, 0.5};
    subproblem.fun_type = ScalarizingType{3};
    subproblem.neighbours.count = 1;
    subproblem.neighbours.entries[0] = 0;
    subproblem.current.objectives = {50, 50};
    auto child = std::make_unique<Individual>();
    child->objectives = {60, 60};
    update_neighbours(population, 0, *child, archive);
    ASSERT_EQ(subproblem.current.objectives, (Objectives{50, 50})) << "0.3 is not below 0.25";
    subproblem.current.objectives[changed] = 90;
    update_neighbours(population, 0, *child, archive);
    EXPECT_EQ(subproblem.current.objectives, (Objectives{60, 60})) << "0.3 is below 0.45";
  }
}

}  // namespace karvo

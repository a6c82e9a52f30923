/*
 * Checks the records of the search: individuals, subproblems and the population that holds them.
 * The arrays have a fixed capacity, while the global settings say how many entries are in use, so
 * the tests set job_count and objective_count before they clear, copy or compare. Filling the
 * unused tail with a marker value shows whether an operation went past those counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "records/individual.hpp"
#include "records/population.hpp"
#include "records/subproblem.hpp"

namespace karvo {

namespace {

// The tests change the global settings, so each starts from a reset state and does not depend on
// the order they run in.
class Records : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }
};

// An individual whose every entry, up to the capacities, holds `value`.
std::unique_ptr<Individual> filled_with(int value) {
  // Entries past the counts are filled too, which makes a stray write or copy visible.
  auto individual = std::make_unique<Individual>();
  individual->sequence.fill(value);
  individual->objectives.fill(value);
  return individual;
}

TEST_F(Records, ClearZeroesTheUsedSequenceEntriesAndObjectives) {
  settings.job_count = 20;
  settings.preset.objective_count = 2;
  const auto x = filled_with(7);
  x->clear();
  for (int p = 0; p < 20; ++p) EXPECT_EQ(x->sequence[p], 0) << "position " << p;
  EXPECT_EQ(x->objectives[0], 0);
  EXPECT_EQ(x->objectives[1], 0);
}

// Source and destination differ in every entry past the counts, so a 9 that survives there proves
// that the entry was not copied.
TEST_F(Records, CopyTakesOnlyJobCountAndObjectiveCountEntries) {
  settings.job_count = 3;
  settings.preset.objective_count = 2;
  const auto source = filled_with(0);
  source->sequence[0] = 2;
  source->sequence[1] = 0;
  source->sequence[2] = 1;
  source->sequence[3] = 5;  // beyond job_count
  source->objectives = {15, 3, 8, 8};
  const auto destination = filled_with(9);

  *destination = *source;

  EXPECT_EQ(destination->sequence[0], 2);
  EXPECT_EQ(destination->sequence[1], 0);
  EXPECT_EQ(destination->sequence[2], 1);
  // Position 3 is the first one past job_count.
  EXPECT_TRUE(std::all_of(destination->sequence.begin() + 3, destination->sequence.end(),
                          [](int entry) { return entry == 9; }))
      << "entries beyond job_count were copied";
  // The first two values come from the source; the last two are the destination's old ones, not
  // the source's 8s.
  EXPECT_EQ(destination->objectives, (Objectives{15, 3, 9, 9}));
}

// Changes are made on both sides after the copy, first in the source and then in the subproblem,
// because shared storage would show up in either direction.
TEST_F(Records, CopyIntoASubproblemIsIndependentOfItsSource) {
  settings.job_count = 4;
  settings.preset.objective_count = 2;
  Subproblem subproblem;
  const auto source = filled_with(0);
  std::iota(source->sequence.begin(), source->sequence.begin() + 4, 0);
  source->objectives[0] = 100;
  source->objectives[1] = 7;

  // This assignment copies by the current settings, so the counts must be set before it.
  subproblem.current = *source;
  source->sequence[0] = 3;
  source->objectives[0] = 1;
  EXPECT_EQ(subproblem.current.sequence[0], 0);
  EXPECT_EQ(subproblem.current.objectives[0], 100);

  subproblem.current.sequence[1] = 2;
  subproblem.current.objectives[1] = 50;
  EXPECT_EQ(source->sequence[1], 1);
  EXPECT_EQ(source->objectives[1], 7);
}

TEST_F(Records, CopySequenceIntoAClearedIndividualKeepsItsObjectivesAtZero) {
  settings.job_count = 5;
  settings.preset.objective_count = 2;
  const auto source = filled_with(0);
  const int permutation[] = {4, 2, 0, 3, 1};
  std::copy(std::begin(permutation), std::end(permutation), source->sequence.begin());
  source->objectives[0] = 321;
  source->objectives[1] = 12;
  const auto destination = filled_with(6);
  // Clearing has to come before the copy, since it would also zero the sequence.
  destination->clear();

  copy_sequence(*source, *destination);

  EXPECT_TRUE(
      std::equal(std::begin(permutation), std::end(permutation), destination->sequence.begin()));
  EXPECT_EQ(destination->objectives[0], 0);
  EXPECT_EQ(destination->objectives[1], 0);
}

// Here the destination is not cleared first: all four objectives, used or not, must keep their old
// values.
TEST_F(Records, CopySequenceLeavesTheDestinationObjectivesAsTheyWere) {
  settings.job_count = 2;
  settings.preset.objective_count = 2;
  const auto source = filled_with(1);
  source->sequence[0] = 1;
  source->sequence[1] = 0;
  const auto destination = filled_with(0);
  destination->objectives = {40, 41, 42, 43};

  copy_sequence(*source, *destination);

  EXPECT_EQ(destination->sequence[0], 1);
  EXPECT_EQ(destination->sequence[1], 0);
  EXPECT_EQ(destination->objectives, (Objectives{40, 41, 42, 43}));
}

// One individual weakly dominates another if none of its used objectives is larger. So (3, 6) and
// (4, 5) do not dominate each other, as 3 < 4 but 6 > 5, while equal points dominate each other
// both ways.
TEST_F(Records, WeaklyDominatesComparesEveryUsedObjective) {
  struct Case {
    Objectives a;
    Objectives b;
    bool a_over_b;
    bool b_over_a;
  };
  const Case cases[] = {
      {{3, 5}, {4, 5}, true, false},
      {{3, 6}, {4, 5}, false, false},
      {{4, 5}, {4, 5}, true, true},
      {{-2, 0}, {-1, 0}, true, false},
  };
  settings.preset.objective_count = 2;
  for (const Case& c : cases) {
    Individual a;
    Individual b;
    a.objectives = c.a;
    b.objectives = c.b;
    b.sequence[0] = 1;  // sequences play no part
    EXPECT_EQ(weakly_dominates(a, b), c.a_over_b)
        << "(" << c.a[0] << ", " << c.a[1] << ") over (" << c.b[0] << ", " << c.b[1] << ")";
    EXPECT_EQ(weakly_dominates(b, a), c.b_over_a)
        << "(" << c.b[0] << ", " << c.b[1] << ") over (" << c.a[0] << ", " << c.a[1] << ")";
  }
}

// With one objective only 3 <= 4 is looked at and the answer is yes; with two, 9 > 1 turns it into
// no. The count is read at the time of the call, so the same pair gives both answers.
TEST_F(Records, WeaklyDominatesLooksAtNoObjectiveBeyondTheCount) {
  Individual a;
  Individual b;
  a.objectives = {3, 9, 0, 0};
  b.objectives = {4, 1, 0, 0};
  settings.preset.objective_count = 1;
  EXPECT_TRUE(weakly_dominates(a, b));
  settings.preset.objective_count = 2;
  EXPECT_FALSE(weakly_dominates(a, b));
}

// Looks at the whole arrays, not just the used entries, so it does not depend on the settings. The
// generic lambda serves the weights as well as the integer entries.
bool is_constructed(const Subproblem& slot) {
  const auto zero = [](auto entry) { return entry == 0; };
  return slot.neighbours.count == 0 && std::all_of(slot.weight.begin(), slot.weight.end(), zero) &&
         fun_type_number(slot.fun_type) == 0 &&
         std::all_of(slot.current.sequence.begin(), slot.current.sequence.end(), zero) &&
         std::all_of(slot.current.objectives.begin(), slot.current.objectives.end(), zero);
}

TEST_F(Records, EveryPopulationSlotStartsConstructed) {
  const Population population;
  for (int i = 0; i < Population::capacity; ++i) {
    ASSERT_TRUE(is_constructed(population[i])) << "slot " << i;
  }
}

// Writes to the last slot, 999, and then looks at its direct neighbour and at the far end of the
// population.
TEST_F(Records, PopulationSlotsAreSeparate) {
  Population population;
  population[999].fun_type = ScalarizingType{3};
  population[999].weight[0] = 0.5;
  population[999].neighbours.count = 11;
  EXPECT_TRUE(is_constructed(population[998]));
  EXPECT_TRUE(is_constructed(population[0]));
  EXPECT_EQ(Population::capacity, 1000);
}

}  // namespace

}  // namespace karvo

/*
 * Checks when a child takes over the current solution of a subproblem in a neighbourhood. Each
 * test gives both subproblems a scalarizing type and hand-set objectives, sets the child, makes
 * one update_neighbours call and then reads back the sequences. Residents start as (0 1 2) and the
 * child is (2 1 0), so the sequence alone tells who holds a place.
 */
#include "engine/neighbour_update.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/reference_point.hpp"
#include "records/population.hpp"
#include "tests/support/sequences.hpp"

namespace karvo {

namespace {

// update_neighbours on a hand-made neighbourhood of two subproblems, with the reference point
// at the origin and an archive whose largest values make the scale (20, 20).
class UpdateNeighbours : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_process_state();
    settings.job_count = 3;
    settings.subproblem_count = 2;
    reference_point.components = {0, 0, 0, 0};
    for (int i = 0; i < 2; ++i) {
      population[i].weight = {0.5, 0.5};
      population[i].neighbours.count = 2;
      population[i].neighbours.entries[0] = i;
      // With two subproblems, 1 - i is the other one, so each neighbourhood lists its owner first
      // and then its peer.
      population[i].neighbours.entries[1] = 1 - i;
      set_sequence(population[i].current, {0, 1, 2});
    }
    // Neither (10, 20) nor (20, 10) dominates the other, so both stay in the archive and each
    // supplies the maximum of 20 for one objective.
    Individual a;
    a.objectives = {10, 20};
    Individual b;
    b.objectives = {20, 10};
    update_archive(a, archive);
    update_archive(b, archive);
  }

  void set_current(int i, int fun_type, int makespan, int tardiness) {
    // The braces also accept a number without a named type, which the test with type 4 relies on.
    population[i].fun_type = ScalarizingType{fun_type};
    population[i].current.objectives = {makespan, tardiness};
  }

  // The child (2 1 0) with the given objectives.
  void set_child(int makespan, int tardiness) {
    set_sequence(child, {2, 1, 0});
    child.objectives = {makespan, tardiness};
  }

  std::vector<int> sequence(int i) { return sequence_of(population[i].current, 3); }

  Population population;
  NondominatedArchive archive;
  Individual child;
};

TEST_F(UpdateNeighbours, AnEqualValueDoesNotReplaceAndAStrictlyBetterOneDoes) {
  // Subproblem 0, Tchebycheff: current (10, 20) and child (20, 10) both give 0.5.
  // Subproblem 1, weighted sum: current (20, 20) gives 1.0, the child 0.75.
  set_current(0, 3, 10, 20);
  set_current(1, 2, 20, 20);
  set_child(20, 10);
  Scale s = compute_scale(archive);
  // Guards the premise of an exact tie: max(0.5 * 10/20, 0.5 * 20/20) is 0.5 for either order of
  // the objectives.
  ASSERT_EQ(
      scalarize(child.objectives, population[0].weight, ScalarizingType{3}, s),
      scalarize(population[0].current.objectives, population[0].weight, ScalarizingType{3}, s));
  update_neighbours(population, 0, child, archive);
  EXPECT_EQ(sequence(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(population[0].current.objectives[0], 10);
  EXPECT_EQ(sequence(1), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(population[1].current.objectives[0], 20);
  EXPECT_EQ(population[1].current.objectives[1], 10);
}

TEST_F(UpdateNeighbours, OneChildMayReplaceEveryNeighbourIncludingTheSubproblemItself) {
  // The child's (10, 10) halves both values: 0.5 to 0.25 for Tchebycheff, 1.0 to 0.5 for the
  // weighted sum.
  set_current(0, 3, 20, 20);
  set_current(1, 2, 20, 20);
  set_child(10, 10);
  update_neighbours(population, 1, child, archive);
  EXPECT_EQ(sequence(0), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(sequence(1), (std::vector<int>{2, 1, 0}));
}

TEST_F(UpdateNeighbours, AnUnknownTypeNeverReplaces) {
  set_current(0, 4, 20, 20);
  set_current(1, 4, 20, 20);
  // Objectives of (1, 1) would win under either known type, so only the type can keep the
  // residents in place.
  set_child(1, 1);
  update_neighbours(population, 0, child, archive);
  EXPECT_EQ(sequence(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(sequence(1), (std::vector<int>{0, 1, 2}));
}

}  // namespace

}  // namespace karvo

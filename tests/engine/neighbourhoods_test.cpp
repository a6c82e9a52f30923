#include "engine/neighbourhoods.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/weight_vectors.hpp"
#include "records/population.hpp"

namespace karvo {

namespace {

using Lists = std::vector<std::vector<int>>;

class Neighbourhoods : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }

  // Builds the neighbourhoods of the given weight vectors with size t and returns every list.
  Lists build(const std::vector<WeightVector>& weights, int t) {
    settings.subproblem_count = static_cast<int>(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i) population[i].weight = weights[i];
    build_neighbourhoods(population, t);
    Lists lists;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      const NeighbourList& n = population[i].neighbours;
      lists.emplace_back(n.entries.begin(), n.entries.begin() + n.count);
    }
    return lists;
  }

  Population population;
};

TEST_F(Neighbourhoods, FiveEvenlySpacedVectorsGiveTheirNearestNeighbours) {
  const Lists lists = build({{0, 1}, {0.25, 0.75}, {0.5, 0.5}, {0.75, 0.25}, {1, 0}}, 2);
  EXPECT_EQ(lists, (Lists{{0, 1, 2}, {1, 0, 2}, {2, 1, 3}, {3, 2, 4}, {4, 3, 2}}));
}

TEST_F(Neighbourhoods, TiesGoWhereTheExchangePassesLeaveThemNotWhereAStableSortWould) {
  const std::vector<WeightVector> weights{{0.875, 0.125}, {0.125, 0.875}, {0.75, 0.25}, {0.5, 0.5}};
  const Lists lists = build(weights, 2);
  EXPECT_EQ(lists, (Lists{{0, 2, 3}, {1, 3, 2}, {2, 0, 3}, {3, 2, 1}}));

  // Subproblem 3 lies exactly as far from 0 as from 1; sorting its candidates stably by
  // (distance, index) would pick 0 as its second neighbour.
  ASSERT_EQ(weight_distance(weights[3], weights[0]), weight_distance(weights[3], weights[1]));
  std::vector<std::pair<double, int>> candidates;
  for (const int j : {0, 1, 2}) candidates.emplace_back(weight_distance(weights[3], weights[j]), j);
  std::stable_sort(candidates.begin(), candidates.end());
  EXPECT_EQ(candidates[0].second, 2);
  EXPECT_EQ(candidates[1].second, 0);
  EXPECT_NE(lists[3][2], candidates[1].second);
}

TEST_F(Neighbourhoods, FewerVectorsThanTheNeighbourhoodSizeListEveryOtherSubproblem) {
  const Lists lists = build({{0, 1}, {0.5, 0.5}, {1, 0}}, 10);
  EXPECT_EQ(lists, (Lists{{0, 1, 2}, {1, 0, 2}, {2, 1, 0}}));
}

TEST_F(Neighbourhoods, ASingleVectorIsItsOwnWholeNeighbourhood) {
  EXPECT_EQ(build({{0.5, 0.5}}, 10), (Lists{{0}}));
}

TEST_F(Neighbourhoods, RebuildingStartsEachListAfresh) {
  build({{0, 1}, {0.25, 0.75}, {0.5, 0.5}, {0.75, 0.25}, {1, 0}}, 3);
  EXPECT_EQ(build({{0, 1}, {0.5, 0.5}, {1, 0}}, 1), (Lists{{0, 1}, {1, 0}, {2, 1}}));
}

TEST(PartialExchangeSort, SortsOnlyTheFirstTPositions) {
  std::vector<double> d{5, 3, 4, 1, 2};
  std::vector<int> idx{0, 1, 2, 3, 4};
  partial_exchange_sort(d.data(), idx.data(), 5, 2);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[1], 2);
  EXPECT_EQ(idx[0], 3);
  EXPECT_EQ(idx[1], 4);
  // Hand trace of the rest: pass 0 ends with (1 5 4 3 2), pass 1 with (1 2 5 4 3).
  EXPECT_EQ(d, (std::vector<double>{1, 2, 5, 4, 3}));
  EXPECT_EQ(idx, (std::vector<int>{3, 4, 0, 2, 1}));
}

TEST(PartialExchangeSort, NeverExchangesEqualDistances) {
  struct Case {
    std::vector<double> distances;
    int t;
    std::vector<int> expected_indices;
  };
  const Case cases[] = {
      // Equal entries in place stay in place.
      {{1, 1, 1}, 3, {0, 1, 2}},
      // Pass 0 swaps index 2 to the front; index 0 is moved behind index 1 and stays there,
      // so the tie between 0 and 1 goes to 1 (a stable sort would give 0).
      {{0.5, 0.5, 0.25}, 2, {2, 1, 0}},
      // The later of two equal minima is not taken: the first one reached holds position 0.
      {{2, 1, 3, 1}, 1, {1, 0, 2, 3}},
      // t = 0 leaves everything as it was.
      {{3, 2, 1}, 0, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<double> d = c.distances;
    std::vector<int> idx(d.size());
    std::iota(idx.begin(), idx.end(), 0);
    partial_exchange_sort(d.data(), idx.data(), static_cast<int>(d.size()), c.t);
    EXPECT_EQ(idx, c.expected_indices) << "t " << c.t << ", first distance " << c.distances[0];
  }
}

}  // namespace

}  // namespace karvo

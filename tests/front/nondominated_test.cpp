/*
 * Checks the nondominated filter and the two sorts by objectives, on bare points and on items that
 * carry a point. The filter is held against hand-written sets and against a slow comparison of
 * every pair on random sets. Items carry their starting position as a label, which shows which of
 * several equal points was kept and whether a sort preserved their order.
 */
#include "front/nondominated.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "front/objective_order.hpp"
#include "tests/front/front_test_points.hpp"

namespace karvo::front_test {

namespace {

TEST(Nondominated, KeepsEachBestPointOnceByRisingFirstObjective) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> points;
    std::vector<std::pair<int, int>> expected;
  };
  // In the set of dominated, repeated and tied points, (2, 7) and (4, 6) fall to (2, 6), (6, 4)
  // falls to (5, 3), and the second (5, 3) is a repeat.
  const Case cases[] = {
      {"no point", {}, {}},
      {"one point", {{4, 2}}, {{4, 2}}},
      {"a repeated point", {{3, 3}, {3, 3}, {3, 3}}, {{3, 3}}},
      {"a tie in the first objective", {{2, 5}, {2, 3}}, {{2, 3}}},
      {"a tie in the second objective", {{4, 3}, {2, 3}}, {{2, 3}}},
      {"a staircase in no order", {{5, 3}, {9, 0}, {2, 6}}, {{2, 6}, {5, 3}, {9, 0}}},
      {"dominated, repeated and tied points",
       {{5, 3}, {2, 6}, {5, 3}, {2, 7}, {6, 4}, {4, 6}, {9, 0}},
       {{2, 6}, {5, 3}, {9, 0}}},
      {"negative values", {{-1, 0}, {0, -1}, {-1, -1}}, {{-1, -1}}},
  };
  for_each_point_type([&]<class Point>() {
    for (const Case& c : cases) {
      EXPECT_EQ(nondominated(points_at<Point>(c.points)), points_at<Point>(c.expected)) << c.what;
    }
  });
}

// Each point that no other weakly dominates, found by comparing every pair; each once.
template <class Point>
std::vector<Point> brute_force_nondominated(const std::vector<Point>& points) {
  std::vector<Point> kept;
  for (const Point& p : points) {
    bool dominated = false;
    for (const Point& q : points) {
      // Equal points are skipped, since p is itself among the q and would otherwise rule itself
      // out along with its copies.
      dominated |= !(q == p) && first_objective(q) <= first_objective(p) &&
                   second_objective(q) <= second_objective(p);
    }
    if (!dominated && std::find(kept.begin(), kept.end(), p) == kept.end()) kept.push_back(p);
  }
  // Sorting on one objective is enough: two kept points cannot share a first objective, as the one
  // with the larger second would have been dropped.
  std::sort(kept.begin(), kept.end(),
            [](const Point& a, const Point& b) { return first_objective(a) < first_objective(b); });
  return kept;
}

TEST(Nondominated, MatchesAFilterOfEveryPairOnRandomSets) {
  on_random_sets(26, [](const auto& points, std::mt19937&) {
    EXPECT_EQ(nondominated(points), brute_force_nondominated(points));
  });
}

struct Labelled {
  FrontPoint point;
  int label = 0;

  friend bool operator==(const Labelled&, const Labelled&) = default;
};

// 200 items over four distinct points, labelled by their place, mixed so that an unstable sort
// does not keep the order of equal points by chance.
std::vector<Labelled> labelled_items() {
  const FrontPoint points[] = {{5, 3}, {2, 6}, {6, 1}, {2, 7}, {5, 3}};
  std::vector<Labelled> items;
  // i / 5 is constant over five items, so each block of five holds every index once, shifted by
  // one from the block before: 0, 2, 4, 1, 3, then 1, 3, 0, 2, 4.
  for (int i = 0; i < 200; ++i) items.push_back({points[(i * 7 + i / 5) % 5], i});
  return items;
}

TEST(NondominatedItems, KeepTheItemMetFirstOfEachPoint) {
  const std::vector<Labelled> items = labelled_items();
  const auto first_with = [&](FrontPoint point) {
    return *std::find_if(items.begin(), items.end(),
                         [&](const Labelled& item) { return item.point == point; });
  };
  // These carry the labels 3, 0 and 1, so the result is not in input order; (2, 7) is absent
  // because (2, 6) dominates it.
  const std::vector<Labelled> expected{first_with({2, 6}), first_with({5, 3}), first_with({6, 1})};
  EXPECT_EQ(nondominated(items, &Labelled::point), expected);
}

TEST(SortByObjectives, OrdersByTheFirstObjectiveThenTheSecond) {
  std::vector<Labelled> items = labelled_items();
  const auto in_order = [](const std::vector<Labelled>& sorted, bool stable) {
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      const FrontPoint a = sorted[i - 1].point;
      const FrontPoint b = sorted[i].point;
      if (a.makespan > b.makespan || (a.makespan == b.makespan && a.tardiness > b.tardiness)) {
        return false;
      }
      if (stable && a == b && sorted[i - 1].label > sorted[i].label) return false;
    }
    return true;
  };
  std::vector<Labelled> unstable = items;
  sort_by_objectives(unstable, &Labelled::point);
  EXPECT_TRUE(in_order(unstable, false));
  // Compares labels as well as points, so it catches an item lost, doubled or given another's
  // label, which the order check alone cannot see.
  EXPECT_TRUE(std::is_permutation(unstable.begin(), unstable.end(), items.begin()));

  stable_sort_by_objectives(items, &Labelled::point);
  EXPECT_TRUE(in_order(items, true)) << "items of equal points keep their order";
  const std::vector<Labelled> original = labelled_items();
  EXPECT_TRUE(std::is_permutation(items.begin(), items.end(), original.begin()));
}

}  // namespace

}  // namespace karvo::front_test

/*
 * Computes attainment surfaces and attainment differences from sets of fronts, in both cases by
 * sweeping the points once by rising x while keeping the smallest y each run has reached so far.
 * The surfaces need the k-th smallest of these values after each x, which a Fenwick tree over the
 * ranks of y answers without sorting again. The differences need all of them in each column of a
 * grid, so two sweeps, one per set, sort a copy per column and count the runs that attain each y.
 * Neither sweep goes back, so both depend on the points being sorted first.
 */
#include "study/attainment.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "front/objective_order.hpp"

namespace karvo {

namespace {

struct RunPoint {
  Point2D point;
  std::size_t run;
};

std::vector<RunPoint> by_rising_x(std::span<const std::vector<Point2D>> runs) {
  std::vector<RunPoint> all;
  for (std::size_t run = 0; run < runs.size(); ++run) {
    for (const Point2D& point : runs[run]) all.push_back({point, run});
  }
  sort_by_objectives(all, &RunPoint::point);
  return all;
}

// Counts per rank of y, answering "the k-th smallest" by descending the tree.
class FenwickTree {
 public:
  explicit FenwickTree(std::size_t size) : counts_(size + 1, 0) {}

  void add(std::size_t index, int delta) {
    // Slot 0 stays unused: i & (~i + 1) is the lowest set bit of i, and 0 has none to step by.
    // From slot 6 (binary 110) the step is 2, to slot 8.
    for (std::size_t i = index + 1; i < counts_.size(); i += i & (~i + 1)) counts_[i] += delta;
  }

  // The smallest index whose prefix count reaches k (k >= 1, k <= total).
  std::size_t kth(int k) const {
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 < counts_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (position + step < counts_.size() && counts_[position + step] < k) {
        position += step;
        k -= counts_[position];
      }
    }
    // The last one-based slot whose prefix count is below k is, read as a zero-based index, the
    // rank asked for. With counts at ranks 1 and 3 of five and k = 2, the steps 4, 2, 1 reject
    // slot 4, take slot 2 (k falls to 1) and take slot 3: rank 3.
    return position;
  }

 private:
  std::vector<int> counts_;
};

constexpr std::size_t no_rank = std::numeric_limits<std::size_t>::max();

}  // namespace

std::vector<std::vector<Point2D>> attainment_surfaces(std::span<const std::vector<Point2D>> runs,
                                                      std::span<const int> levels) {
  const std::vector<RunPoint> all = by_rising_x(runs);
  std::vector<double> ys;
  for (const RunPoint& p : all) ys.push_back(p.point.y);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  // The best y rank each run reaches with the points up to the current x.
  std::vector<std::size_t> run_best(runs.size(), no_rank);
  FenwickTree tree(ys.size());
  int reached = 0;  // runs with at least one point so far
  std::vector<std::vector<Point2D>> surfaces(levels.size());
  for (std::size_t i = 0; i < all.size();) {
    const double x = all[i].point.x;
    // All points of one x are taken in before any level is read, so a surface gets at most one
    // point per x.
    for (; i < all.size() && all[i].point.x == x; ++i) {
      const auto rank = static_cast<std::size_t>(
          std::lower_bound(ys.begin(), ys.end(), all[i].point.y) - ys.begin());
      std::size_t& best = run_best[all[i].run];
      if (best != no_rank && best <= rank) continue;
      if (best == no_rank) {
        ++reached;
      } else {
        // Each reached run has exactly one entry in the tree, at its best rank. Without this
        // removal it would count twice, and the tree's total would no longer equal reached, which
        // limits the levels asked of kth below.
        tree.add(best, -1);
      }
      tree.add(rank, +1);
      best = rank;
    }
    for (std::size_t l = 0; l < levels.size(); ++l) {
      if (levels[l] < 1 || levels[l] > reached) continue;
      const double y = ys[tree.kth(levels[l])];
      std::vector<Point2D>& surface = surfaces[l];
      // Only a strictly lower y adds a point, so each surface falls as x rises and holds no point
      // that an earlier one weakly dominates.
      if (surface.empty() || y < surface.back().y) surface.push_back({x, y});
    }
  }
  return surfaces;
}

std::vector<int> best_median_worst_levels(int run_count) {
  return {1, (run_count + 1) / 2, run_count};
}

namespace {

// For each run, its smallest y among the points with x up to the sweep's current x.
class ColumnSweep {
 public:
  // A run with no point so far has infinity, which sorts to the end and is not counted at any
  // finite y.
  explicit ColumnSweep(std::span<const std::vector<Point2D>> runs)
      : points_(by_rising_x(runs)), best_(runs.size(), std::numeric_limits<double>::infinity()) {}

  void advance_to(double x) {
    for (; next_ < points_.size() && points_[next_].point.x <= x; ++next_) {
      double& best = best_[points_[next_].run];
      best = std::min(best, points_[next_].point.y);
    }
  }

  std::vector<double> sorted_best() const {
    std::vector<double> sorted = best_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

  std::size_t run_count() const { return best_.size(); }

 private:
  std::vector<RunPoint> points_;
  std::vector<double> best_;
  std::size_t next_ = 0;
};

std::vector<double> distinct_coordinates(std::span<const std::vector<Point2D>> first,
                                         std::span<const std::vector<Point2D>> second,
                                         double Point2D::*coordinate) {
  std::vector<double> values;
  for (const auto runs : {first, second}) {
    for (const std::vector<Point2D>& run : runs) {
      for (const Point2D& point : run) values.push_back(point.*coordinate);
    }
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

}  // namespace

std::vector<DifferenceRegion> attainment_differences(std::span<const std::vector<Point2D>> first,
                                                     std::span<const std::vector<Point2D>> second,
                                                     int threshold_percent, Point2D limit) {
  std::vector<DifferenceRegion> regions;
  if (first.empty() || second.empty()) return regions;
  const std::vector<double> xs = distinct_coordinates(first, second, &Point2D::x);
  const std::vector<double> ys = distinct_coordinates(first, second, &Point2D::y);
  ColumnSweep sweep_first(first);
  ColumnSweep sweep_second(second);
  // Compare counts scaled to a common denominator so that equal differences merge exactly.
  const auto n1 = static_cast<long>(first.size());
  const auto n2 = static_cast<long>(second.size());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    sweep_first.advance_to(xs[i]);
    sweep_second.advance_to(xs[i]);
    const std::vector<double> best1 = sweep_first.sorted_best();
    const std::vector<double> best2 = sweep_second.sorted_best();
    const double x1 = i + 1 < xs.size() ? xs[i + 1] : limit.x;
    std::size_t count1 = 0;
    std::size_t count2 = 0;
    for (std::size_t j = 0; j < ys.size(); ++j) {
      while (count1 < best1.size() && best1[count1] <= ys[j]) ++count1;
      while (count2 < best2.size() && best2[count2] <= ys[j]) ++count2;
      // This is count1 / n1 - count2 / n2 times n1 * n2. With 1 of 2 runs against 2 of 4 it is 1 *
      // 4 - 2 * 2 = 0, exactly.
      const long scaled = static_cast<long>(count1) * n2 - static_cast<long>(count2) * n1;
      // A difference equal to the threshold is kept: with 10 runs on each side and 20 percent, 2
      // runs more give 20 * 100, which is not below 20 * 10 * 10.
      if (std::abs(scaled) * 100 < threshold_percent * n1 * n2) continue;
      const double difference = static_cast<double>(scaled) / static_cast<double>(n1 * n2);
      const double y1 = j + 1 < ys.size() ? ys[j + 1] : limit.y;
      DifferenceRegion* last = regions.empty() ? nullptr : &regions.back();
      // The edges are copies of the same grid values, so == is exact here. The test of y1 fails
      // when a cell in between was skipped, which keeps regions on either side of a gap apart.
      if (last != nullptr && last->x0 == xs[i] && last->y1 == ys[j] &&
          last->difference == difference) {
        last->y1 = y1;
      } else {
        regions.push_back({xs[i], x1, ys[j], y1, difference});
      }
    }
  }
  return regions;
}

}  // namespace karvo

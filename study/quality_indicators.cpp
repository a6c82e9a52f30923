#include "study/quality_indicators.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "front/dominated_area.hpp"
#include "front/extreme_points.hpp"

namespace karvo {

namespace {

double scale(double value, double ideal, double nadir) {
  const double range = nadir > ideal ? nadir - ideal : 1.0;
  return (value - ideal) / range;
}

constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

std::vector<Point2D> as_points(std::span<const FrontPoint> points) {
  std::vector<Point2D> converted;
  converted.reserve(points.size());
  for (const FrontPoint& point : points) {
    converted.push_back(
        {static_cast<double>(point.makespan), static_cast<double>(point.tardiness)});
  }
  return converted;
}

NormalisationBounds bounds_of(std::span<const Point2D> reference_set) {
  return {ideal_point(reference_set), nadir_point(reference_set)};
}

NormalisationBounds bounds_of(std::span<const FrontPoint> reference_set) {
  return bounds_of(as_points(reference_set));
}

std::vector<Point2D> normalise(std::span<const Point2D> points, const NormalisationBounds& bounds) {
  std::vector<Point2D> normalised;
  normalised.reserve(points.size());
  for (const Point2D& point : points) {
    normalised.push_back({scale(point.x, bounds.ideal.x, bounds.nadir.x),
                          scale(point.y, bounds.ideal.y, bounds.nadir.y)});
  }
  return normalised;
}

std::vector<Point2D> normalise(std::span<const FrontPoint> points,
                               const NormalisationBounds& bounds) {
  return normalise(as_points(points), bounds);
}

double hypervolume(std::span<const Point2D> points, Point2D reference) {
  return dominated_area(points, reference);
}

namespace {

double squared_distance(Point2D a, Point2D b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// For queries and points both sorted by rising x and falling y, the squared distances form a
// Monge matrix ((x' - x)(X' - X) + (y' - y)(Y' - Y) >= 0 for later rows and columns), so the
// nearest point's index never falls as the query moves on: divide and conquer finds every
// query's nearest point in O((m + k) log m).
void nearest_on_staircase(std::span<const Point2D> queries, std::span<const Point2D> points,
                          std::size_t query_begin, std::size_t query_end, std::size_t point_begin,
                          std::size_t point_end, std::vector<double>& nearest) {
  if (query_begin >= query_end) return;
  const std::size_t middle = query_begin + (query_end - query_begin) / 2;
  std::size_t best = point_begin;
  double best_distance = squared_distance(queries[middle], points[point_begin]);
  for (std::size_t i = point_begin + 1; i <= point_end; ++i) {
    const double distance = squared_distance(queries[middle], points[i]);
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  nearest[middle] = best_distance;
  nearest_on_staircase(queries, points, query_begin, middle, point_begin, best, nearest);
  nearest_on_staircase(queries, points, middle + 1, query_end, best, point_end, nearest);
}

// The squared Euclidean distance from each query to its nearest point (`points` sorted by rising
// x and falling y); a direct search when the queries are not such a staircase themselves.
std::vector<double> nearest_squared_distances(std::span<const Point2D> queries,
                                              std::span<const Point2D> points) {
  std::vector<std::size_t> order(queries.size());
  for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return queries[a].x != queries[b].x ? queries[a].x < queries[b].x : queries[a].y > queries[b].y;
  });
  std::vector<Point2D> sorted;
  for (const std::size_t j : order) sorted.push_back(queries[j]);
  const bool staircase =
      std::adjacent_find(sorted.begin(), sorted.end(), [](const Point2D& a, const Point2D& b) {
        return b.y > a.y;
      }) == sorted.end();
  std::vector<double> nearest(sorted.size(), infinity);
  if (staircase) {
    nearest_on_staircase(sorted, points, 0, sorted.size(), 0, points.size() - 1, nearest);
  } else {
    for (std::size_t j = 0; j < sorted.size(); ++j) {
      for (const Point2D& point : points) {
        nearest[j] = std::min(nearest[j], squared_distance(sorted[j], point));
      }
    }
  }
  std::vector<double> by_query(queries.size());
  for (std::size_t j = 0; j < order.size(); ++j) by_query[order[j]] = nearest[j];
  return by_query;
}

}  // namespace

double igd_plus(std::span<const Point2D> front, std::span<const Point2D> reference_set) {
  if (front.empty()) return infinity;
  const std::vector<Point2D> a =
      nondominated(std::vector<Point2D>(front.begin(), front.end()));  // x rising, y falling
  const std::vector<double> nearest = nearest_squared_distances(reference_set, a);
  double sum = 0.0;
  for (std::size_t j = 0; j < reference_set.size(); ++j) {
    const Point2D& r = reference_set[j];
    // [0, left) have x <= r.x, at distance max(y - r.y, 0), least for the last of them;
    // [right, end) have y <= r.y, at distance max(x - r.x, 0), least for the first of them.
    const auto left = static_cast<std::size_t>(
        std::upper_bound(a.begin(), a.end(), r.x,
                         [](double x, const Point2D& p) { return x < p.x; }) -
        a.begin());
    const auto right = static_cast<std::size_t>(
        std::lower_bound(a.begin(), a.end(), r.y,
                         [](const Point2D& p, double y) { return p.y > y; }) -
        a.begin());
    double best = infinity;
    if (left > 0) best = std::min(best, std::max(a[left - 1].y - r.y, 0.0));
    if (right < a.size()) best = std::min(best, std::max(a[right].x - r.x, 0.0));
    // The points between are worse in both objectives, where the distance is the Euclidean
    // one. The Euclidean nearest point of the whole front decides: if it lies between, it is the
    // nearest of them; if not, its own distance above is no larger than its Euclidean one, so
    // no point between can beat `best`.
    if (left < right) best = std::min(best, std::sqrt(nearest[j]));
    sum += best;
  }
  return sum / static_cast<double>(reference_set.size());
}

double additive_epsilon(std::span<const Point2D> front, std::span<const Point2D> reference_set) {
  if (front.empty()) return infinity;
  const std::vector<Point2D> a = nondominated(std::vector<Point2D>(front.begin(), front.end()));
  double worst = -infinity;
  for (const Point2D& r : reference_set) {
    // max(a.x - r.x, a.y - r.y) falls, then rises along the front: its minimum is beside the
    // first point whose x difference reaches its y difference.
    const auto first = static_cast<std::size_t>(
        std::partition_point(a.begin(), a.end(),
                             [&](const Point2D& p) { return p.x - r.x < p.y - r.y; }) -
        a.begin());
    double best = infinity;
    if (first < a.size()) best = std::max(a[first].x - r.x, a[first].y - r.y);
    if (first > 0) best = std::min(best, std::max(a[first - 1].x - r.x, a[first - 1].y - r.y));
    worst = std::max(worst, best);
  }
  return worst;
}

}  // namespace karvo

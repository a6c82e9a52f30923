#include "front/dominated_area.hpp"

#include <vector>

#include "front/nondominated.hpp"

namespace karvo {

namespace {

template <class Point>
double area_of(std::span<const Point> points, Point reference) {
  std::vector<Point> inside;
  for (const Point& point : points) {
    if (first_objective(point) < first_objective(reference) &&
        second_objective(point) < second_objective(reference)) {
      inside.push_back(point);
    }
  }
  const std::vector<Point> front = nondominated(std::move(inside));
  // Each front point covers from its first objective to the next point's, down from the
  // reference's second objective to its own.
  double area = 0.0;
  for (std::size_t i = 0; i < front.size(); ++i) {
    const auto right =
        i + 1 < front.size() ? first_objective(front[i + 1]) : first_objective(reference);
    area += static_cast<double>(right - first_objective(front[i])) *
            static_cast<double>(second_objective(reference) - second_objective(front[i]));
  }
  return area;
}

}  // namespace

double dominated_area(std::span<const FrontPoint> points, FrontPoint reference) {
  return area_of(points, reference);
}

double dominated_area(std::span<const Point2D> points, Point2D reference) {
  return area_of(points, reference);
}

}  // namespace karvo

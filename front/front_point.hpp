#pragma once

#include <cstdint>

// The two point types of the objective plane, both objectives minimised: the integer objectives
// of the program's own fronts and the floating-point ones of imported and normalised fronts.

namespace karvo {

// The makespan and the maximum tardiness of a schedule. Wider than the program's 32-bit
// objectives so that reference points and box sides derived from them never overflow.
struct FrontPoint {
  std::int64_t makespan = 0;
  std::int64_t tardiness = 0;

  friend bool operator==(const FrontPoint&, const FrontPoint&) = default;
};

// A point in floating point: normalised objectives, or the raw ones of another program's front
// or of an attainment surface. x is the makespan, y the tardiness.
struct Point2D {
  double x = 0.0;
  double y = 0.0;

  friend bool operator==(const Point2D&, const Point2D&) = default;
};

// The two objectives of either type, for the code written once for both.
constexpr std::int64_t first_objective(const FrontPoint& point) {
  return point.makespan;
}
constexpr std::int64_t second_objective(const FrontPoint& point) {
  return point.tardiness;
}
constexpr double first_objective(const Point2D& point) {
  return point.x;
}
constexpr double second_objective(const Point2D& point) {
  return point.y;
}

}  // namespace karvo

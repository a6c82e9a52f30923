#pragma once

#include <span>
#include <vector>

#include "front/front_point.hpp"
#include "front/nondominated.hpp"  // the filter the reference sets are made with

// The study report's quality indicators, the hypervolume, IGD+ and the additive epsilon, and the
// normalisation by a reference set's bounds they are computed in.

namespace karvo {

// The box a reference set spans: each objective is mapped to (value - ideal) / (nadir - ideal).
// An objective in which ideal and nadir coincide is only shifted (divided by 1).
// Points are (makespan, tardiness).
struct NormalisationBounds {
  Point2D ideal;
  Point2D nadir;
};

// The ideal and nadir points of `reference_set`, which must not be empty.
NormalisationBounds bounds_of(std::span<const Point2D> reference_set);
NormalisationBounds bounds_of(std::span<const FrontPoint> reference_set);

std::vector<Point2D> normalise(std::span<const Point2D> points, const NormalisationBounds& bounds);
std::vector<Point2D> normalise(std::span<const FrontPoint> points,
                               const NormalisationBounds& bounds);

// A front file's points as the study report computes with them: (makespan, tardiness).
std::vector<Point2D> as_points(std::span<const FrontPoint> points);

// The area dominated by `points` and bounded by `reference` (dominated_area of front/).
double hypervolume(std::span<const Point2D> points, Point2D reference);

// IGD+: the mean over the reference set of the distance from each reference point r to the
// region `front` dominates, sqrt(sum_k max(a_k - r_k, 0)^2) minimised over a. Infinite for an
// empty front. O((k + m) log(k + m)) for k front and m reference points when the reference set
// is non-dominated (as the report's are), O(k m) otherwise.
double igd_plus(std::span<const Point2D> front, std::span<const Point2D> reference_set);

// The additive epsilon-indicator of `front` to the reference set: the smallest e such that
// every reference point is weakly dominated by some front point moved by -e in each objective,
// max_r min_a max_k (a_k - r_k). Infinite for an empty front. O((k + m) log k).
double additive_epsilon(std::span<const Point2D> front, std::span<const Point2D> reference_set);

}  // namespace karvo

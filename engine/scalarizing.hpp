#pragma once

#include <array>

#include "archive/nondominated_archive.hpp"
#include "core/settings.hpp"
#include "engine/reference_point.hpp"
#include "records/individual.hpp"
#include "records/subproblem.hpp"

namespace karvo {

// Per-objective normalising vector of one neighbour update.
using Scale = std::array<double, max_objective_count>;

// Scalarizing value of an objective vector for a subproblem's weight and type (smaller is
// better): 1 boundary intersection, 2 weighted sum, 3 weighted Tchebycheff, any other 0.0.
// A zero component of `scale` is first replaced by 1.0 in the caller's vector.
double scalarize(const Objectives& f, const WeightVector& w, ScalarizingType fun_type,
                 Scale& scale);

// Replaces each zero component of `scale` by 1.0, as scalarize does first.
void replace_zero_scale(Scale& scale);

// The normalised differences t_k = (f_k - z_k) / s_k of the first m objectives, the difference
// formed in integers. They depend only on the schedule, the reference point and the scale, so
// a neighbour update computes them once per schedule.
//
// This and the two functions below take the objective count m as an argument, and are defined
// here, so that the neighbour update can call them with a constant count and the compiler can
// unroll their loops; the operations and their order are those the count asks for.
using NormalizedDifferences = std::array<double, max_objective_count>;
inline NormalizedDifferences normalized_differences(const Objectives& f, const Scale& scale,
                                                    int m) {
  NormalizedDifferences t{};
  for (int k = 0; k < m; ++k) {
    t[k] = static_cast<double>(f[k] - reference_point.components[k]) / scale[k];
  }
  return t;
}

// Sum over k of ((f_k - z_k) / s_k) * w_k, from 0.0 in index order.
double weighted_sum(const Objectives& f, const WeightVector& w, const Scale& scale);
inline double weighted_sum_of(const NormalizedDifferences& t, const WeightVector& w, int m) {
  double sum = 0.0;
  for (int k = 0; k < m; ++k) sum += t[k] * w[k];
  return sum;
}

// Largest ((f_k - z_k) / s_k) * w_k, starting from -1e30; the difference keeps its sign.
double weighted_tchebycheff(const Objectives& f, const WeightVector& w, const Scale& scale);
inline double weighted_tchebycheff_of(const NormalizedDifferences& t, const WeightVector& w,
                                      int m) {
  double best = -1e30;
  for (int k = 0; k < m; ++k) {
    const double u = t[k] * w[k];
    if (u > best) best = u;
  }
  return best;
}

// d1 + d2 / m: d1 the projection of z - f on the weight direction, d2 the distance of f from
// the line through z in that direction.
double boundary_intersection(const Objectives& f, const WeightVector& w);

// Sum of componentwise products of the first objective_count components, from 0.0.
double dot_product(const WeightVector& a, const WeightVector& b);

// s_k = (largest objective k over the archive, counting from 0) - z_k.
Scale compute_scale(const NondominatedArchive& archive);

}  // namespace karvo

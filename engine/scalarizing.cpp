/*
 * Reduces an objective vector to one number for a subproblem's weight, so that schedules can be
 * compared. compute_scale measures how far the archive reaches above the reference point,
 * replace_zero_scale makes that usable as a divisor, and scalarize picks the formula. The
 * objective count and the reference point are read from globals at each call, so the same
 * arguments can give another value once either has changed.
 */
#include "engine/scalarizing.hpp"

#include <algorithm>

#include "core/settings.hpp"
#include "engine/reference_point.hpp"
#include "engine/weight_vectors.hpp"

namespace karvo {

void replace_zero_scale(Scale& scale) {
  for (int k = 0; k < settings.preset.objective_count; ++k) {
    if (scale[k] == 0.0) scale[k] = 1.0;
  }
}

double scalarize(const Objectives& f, const WeightVector& w, ScalarizingType fun_type,
                 Scale& scale) {
  // Runs before the type is looked at, so the caller's vector changes even for
  // boundary_intersection, which takes no scale.
  replace_zero_scale(scale);
  switch (fun_type) {
    case ScalarizingType::boundary_intersection:
      return boundary_intersection(f, w);
    case ScalarizingType::weighted_sum:
      return weighted_sum(f, w, scale);
    case ScalarizingType::weighted_tchebycheff:
      return weighted_tchebycheff(f, w, scale);
  }
  return 0.0;  // a type outside the table
}

double weighted_sum(const Objectives& f, const WeightVector& w, const Scale& scale) {
  const int m = settings.preset.objective_count;
  return weighted_sum_of(normalized_differences(f, scale, m), w, m);
}

double weighted_tchebycheff(const Objectives& f, const WeightVector& w, const Scale& scale) {
  const int m = settings.preset.objective_count;
  // The scale must hold no zeros here, since the division is unchecked. Differences 0.5 and 0.2
  // with weights 0.4 and 0.6 give max(0.2, 0.12) = 0.2.
  return weighted_tchebycheff_of(normalized_differences(f, scale, m), w, m);
}

double boundary_intersection(const Objectives& f, const WeightVector& w) {
  const int m = settings.preset.objective_count;
  const auto& z = reference_point.components;
  WeightVector v{};
  for (int k = 0; k < m; ++k) v[k] = static_cast<double>(z[k] - f[k]);
  const double norm_w = euclidean_norm(w);
  const double d1 = dot_product(v, w) / norm_w;
  WeightVector p{};
  for (int k = 0; k < m; ++k) p[k] = f[k] - (z[k] - d1 * w[k] / norm_w);
  const double d2 = euclidean_norm(p);
  return (1.0 / m) * d2 + d1;
}

double dot_product(const WeightVector& a, const WeightVector& b) {
  double sum = 0.0;
  for (int k = 0; k < settings.preset.objective_count; ++k) sum += a[k] * b[k];
  return sum;
}

Scale compute_scale(const NondominatedArchive& archive) {
  // The largest value of every objective over the members, counting from 0, as a walk over
  // the archive gives it; the archive keeps it between changes.
  const int m = settings.preset.objective_count;
  const Objectives& top = archive.largest_objectives();
  Scale scale{};
  for (int k = 0; k < m; ++k) {
    // A largest value of 120 over a reference of 100 gives 20; equal values give 0, which
    // replace_zero_scale later turns into 1.
    scale[k] = static_cast<double>(top[k] - reference_point.components[k]);
  }
  return scale;
}

}  // namespace karvo

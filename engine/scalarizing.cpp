#include "engine/scalarizing.hpp"

#include <algorithm>

#include "driver/settings.hpp"
#include "engine/reference_point.hpp"
#include "engine/weight_vectors.hpp"

namespace {
// f_k - z_k, formed in integer arithmetic.
double offset(const Objectives& f, int k) {
  return static_cast<double>(f[k] - reference_point.components[k]);
}
}  // namespace

double scalarize(const Objectives& f, const WeightVector& w, int fun_type, Scale& scale) {
  for (int k = 0; k < settings.objective_count; ++k) {
    if (scale[k] == 0.0) scale[k] = 1.0;
  }
  switch (fun_type) {
    case 1:
      return boundary_intersection(f, w);
    case 2:
      return weighted_sum(f, w, scale);
    case 3:
      return weighted_tchebycheff(f, w, scale);
    default:
      return 0.0;
  }
}

double weighted_sum(const Objectives& f, const WeightVector& w, const Scale& scale) {
  double sum = 0.0;
  for (int k = 0; k < settings.objective_count; ++k) {
    const double t = offset(f, k) / scale[k];
    sum += t * w[k];
  }
  return sum;
}

double weighted_tchebycheff(const Objectives& f, const WeightVector& w, const Scale& scale) {
  double best = -1e30;
  for (int k = 0; k < settings.objective_count; ++k) {
    const double t = offset(f, k) / scale[k];
    const double u = t * w[k];
    if (u > best) best = u;
  }
  return best;
}

double boundary_intersection(const Objectives& f, const WeightVector& w) {
  const int m = settings.objective_count;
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
  for (int k = 0; k < settings.objective_count; ++k) sum += a[k] * b[k];
  return sum;
}

Scale compute_scale(const NondominatedArchive& archive) {
  Scale scale{};
  for (int k = 0; k < settings.objective_count; ++k) {
    std::int32_t top = 0;
    for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
      top = std::max(top, node->member.objectives[k]);
    }
    scale[k] = static_cast<double>(top - reference_point.components[k]);
  }
  return scale;
}

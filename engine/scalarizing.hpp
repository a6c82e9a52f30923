#pragma once

#include <array>

#include "archive/nondominated_archive.hpp"
#include "engine/individual.hpp"
#include "engine/subproblem.hpp"

// Per-objective normalising vector of one neighbour update.
using Scale = std::array<double, max_objective_count>;

// Scalarizing value of an objective vector for a subproblem's weight and type (smaller is
// better): 1 boundary intersection, 2 weighted sum, 3 weighted Tchebycheff, any other 0.0.
// A zero component of `scale` is first replaced by 1.0 in the caller's vector.
double scalarize(const Objectives& f, const WeightVector& w, int fun_type, Scale& scale);

// Sum over k of ((f_k - z_k) / s_k) * w_k, from 0.0 in index order.
double weighted_sum(const Objectives& f, const WeightVector& w, const Scale& scale);

// Largest ((f_k - z_k) / s_k) * w_k, starting from -1e30; the difference keeps its sign.
double weighted_tchebycheff(const Objectives& f, const WeightVector& w, const Scale& scale);

// d1 + d2 / m: d1 the projection of z - f on the weight direction, d2 the distance of f from
// the line through z in that direction.
double boundary_intersection(const Objectives& f, const WeightVector& w);

// Sum of componentwise products of the first objective_count components, from 0.0.
double dot_product(const WeightVector& a, const WeightVector& b);

// s_k = (largest objective k over the archive, counting from 0) - z_k.
Scale compute_scale(const NondominatedArchive& archive);

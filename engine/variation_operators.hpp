#pragma once

#include <cstdint>
#include <utility>

#include "records/individual.hpp"

namespace karvo {

// Makes the first job_count sequence entries a random permutation: the identity, then for each
// position i in turn an exchange with position draw_index(n), drawn from all n positions (so
// not every permutation is equally likely). Exactly n draws.
void randomize_sequence(Individual& individual);

// The cut points of a two-point crossover of n >= 2 jobs, smaller first: draw_index(n) twice,
// again in pairs while the two are equal.
std::pair<int, int> draw_cut_points(int n);

// Writes into `child` the first n jobs of a two-point crossover of the permutations a and b of
// 0 .. n - 1: cut points drawn
// as draw_index(n) twice, again in pairs while equal; with p < q, positions 0..p and q+1..n-1
// come from a in place, and p+1..q take the missing jobs in b's order. With fewer than two
// jobs the child is a copy of a and nothing is drawn.
void two_point_crossover(const std::int32_t* a, const std::int32_t* b, int n, std::int32_t* child);

// Makes `child` a cleared individual carrying the two-point crossover of the parents' sequences;
// parent_a gives the outer parts, parent_b the order of the middle. Objectives stay 0.
void crossover(const Individual& parent_a, const Individual& parent_b, Individual& child);

// Exchanges the sequence entries at positions draw_index(n) and draw_index(n); the same
// position twice leaves the sequence as it was. Objectives are not touched.
void swap_mutation(Individual& individual);

}  // namespace karvo

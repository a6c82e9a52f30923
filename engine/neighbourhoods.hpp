#pragma once

#include "records/population.hpp"

namespace karvo {

// For p = 0 .. t - 1 and q = p + 1 .. n - 1, exchanges entries p and q of both arrays when
// distances[p] > distances[q]. Positions 0 .. t - 1 then hold the t smallest distances in
// ascending order; equal distances are never exchanged, which is not a stable sort.
void partial_exchange_sort(double* distances, int* indices, int n, int t);

// Gives each live subproblem i the list [i, then its nearest other subproblems, nearest
// first]: neighbourhood_size of them, or every other subproblem when there are fewer.
void build_neighbourhoods(Population& population, int neighbourhood_size);

}  // namespace karvo

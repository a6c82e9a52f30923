/*
 * Ranks the other subproblems by the distance between weight vectors and keeps the nearest in each
 * list. Weights and subproblem_count must be set beforehand.
 */
#include "engine/neighbourhoods.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "core/settings.hpp"
#include "engine/weight_vectors.hpp"

namespace karvo {

// Pass p leaves the smallest remaining distance at p, so sorting stops after t passes: {3, 1, 2}
// with t = 1 becomes {1, 3, 2}.
void partial_exchange_sort(double* distances, int* indices, int n, int t) {
  for (int p = 0; p < std::min(t, n); ++p) {
    for (int q = p + 1; q < n; ++q) {
      if (distances[p] > distances[q]) {
        std::swap(distances[p], distances[q]);
        std::swap(indices[p], indices[q]);
      }
    }
  }
}

void build_neighbourhoods(Population& population, int neighbourhood_size) {
  const int count = settings.subproblem_count;
  const int t = std::min(neighbourhood_size, count - 1);
  std::array<double, Population::capacity> distances;
  std::array<int, Population::capacity> indices;
  for (int i = 0; i < count; ++i) {
    NeighbourList& neighbours = population[i].neighbours;
    neighbours.count = 0;
    int candidates = 0;
    for (int j = 0; j < count; ++j) {
      if (j == i) continue;
      distances[candidates] = weight_distance(population[i].weight, population[j].weight);
      indices[candidates] = j;
      ++candidates;
    }
    partial_exchange_sort(distances.data(), indices.data(), candidates, t);
    // The subproblem itself takes slot 0, hence the count of t + 1; a lone subproblem gets a list
    // of just itself.
    neighbours.entries[0] = i;
    for (int e = 0; e < t; ++e) neighbours.entries[e + 1] = indices[e];
    neighbours.count = t + 1;
  }
}

}  // namespace karvo

#include "engine/variation_operators.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "core/settings.hpp"
#include "random/integer_source.hpp"

namespace karvo {

void randomize_sequence(Individual& individual) {
  const int n = settings.job_count;
  auto& sequence = individual.sequence;
  for (int i = 0; i < n; ++i) sequence[i] = i;
  for (int i = 0; i < n; ++i) {
    const int r = draw_index(n);
    std::swap(sequence[i], sequence[r]);
  }
}

std::pair<int, int> draw_cut_points(int n) {
  int c1 = 0;
  int c2 = 0;
  do {
    c1 = draw_index(n);
    c2 = draw_index(n);
  } while (c1 == c2);
  return {std::min(c1, c2), std::max(c1, c2)};
}

void two_point_crossover(const std::int32_t* a, const std::int32_t* b, int n, std::int32_t* child) {
  if (n < 2) {
    std::copy_n(a, n, child);
    return;
  }
  const auto [p, q] = draw_cut_points(n);
  // Equal parents, common once the population has converged, give a child equal to them.
  if (a == b || std::equal(a, a + n, b)) {
    std::copy_n(a, n, child);
    return;
  }
  // Only the first n entries are ever read: a holds the jobs 0 .. n - 1.
  std::array<bool, max_job_count> placed;
  std::fill_n(placed.begin(), n, false);
  for (int i = 0; i <= p; ++i) {
    child[i] = a[i];
    placed[a[i]] = true;
  }
  for (int i = q + 1; i < n; ++i) {
    child[i] = a[i];
    placed[a[i]] = true;
  }
  // The middle takes b's jobs that a's outer parts lack, in b's order. Written without a branch
  // on the marker, which random permutations make unpredictable: each job of b is stored at
  // next_free, which moves on only past a missing job, so a placed job stored there is
  // overwritten by the next missing one before the middle is full.
  int next_free = p + 1;
  for (int i = 0; i < n && next_free <= q; ++i) {
    const std::int32_t job = b[i];
    child[next_free] = job;
    next_free += placed[job] ? 0 : 1;
  }
}

void crossover(const Individual& parent_a, const Individual& parent_b, Individual& child) {
  // The cleared state: two_point_crossover writes every sequence entry that clear() would set
  // to 0, so only the objectives need clearing.
  std::fill_n(child.objectives.begin(), settings.preset.objective_count, 0);
  two_point_crossover(parent_a.sequence.data(), parent_b.sequence.data(), settings.job_count,
                      child.sequence.data());
}

void swap_mutation(Individual& individual) {
  const int n = settings.job_count;
  const int i = draw_index(n);
  const int j = draw_index(n);
  std::swap(individual.sequence[i], individual.sequence[j]);
}

}  // namespace karvo

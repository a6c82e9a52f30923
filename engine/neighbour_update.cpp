#include "engine/neighbour_update.hpp"

#include <cstdint>
#include <cstring>

#include "core/settings.hpp"
#include "engine/reference_point.hpp"
#include "engine/scalarizing.hpp"
#include "problem/remembered_evaluation.hpp"

namespace karvo {

ProcessWide<NeighbourUpdateMemo> neighbour_update_memo;

namespace {

template <typename Vector>
bool same_components(const Vector& a, const Vector& b, int m) {
  for (int k = 0; k < m; ++k) {
    if (a[k] != b[k]) return false;
  }
  return true;
}

// Makes the memo's epoch that of the archive's current scale and returns that scale, with its
// zeros replaced. The scale is a function of the archive's largest objectives, the reference
// point and the objective count m alone, so while those stay the same as at the last call it
// is not computed again. A new epoch starts when the reference point, the scale or m differ
// from the epoch's.
const Scale& enter_memo_epoch(const NondominatedArchive& archive, int m) {
  NeighbourUpdateMemo& memo = neighbour_update_memo;
  const Objectives& largest = archive.largest_objectives();
  if (memo.epoch != 0 && memo.objective_count == m && same_components(memo.largest, largest, m) &&
      same_components(memo.reference, reference_point.components, m)) {
    return memo.scale;
  }
  Scale scale = compute_scale(archive);
  replace_zero_scale(scale);
  memo.largest = largest;
  if (memo.epoch != 0 && memo.objective_count == m &&
      same_components(memo.reference, reference_point.components, m) &&
      same_components(memo.scale, scale, m)) {
    return memo.scale;
  }
  ++memo.epoch;
  memo.reference = reference_point.components;
  memo.scale = scale;
  memo.objective_count = m;
  return memo.scale;
}

// Whether the first m objectives of a and b are equal. The usual two are compared as one
// 64-bit word: the neighbour update asks this for every neighbour.
inline bool same_objectives(const Objectives& a, const Objectives& b, int m) {
  if (m != 2) return same_components(a, b, m);
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  std::memcpy(&x, a.data(), sizeof x);
  std::memcpy(&y, b.data(), sizeof y);
  return x == y;
}

// normalized_differences of subproblem j's current objectives `f` under the epoch's scale, for
// the epoch's objective count m.
inline const NormalizedDifferences& remembered_differences(int j, const Objectives& f, int m) {
  NeighbourUpdateMemo& memo = neighbour_update_memo;
  NeighbourUpdateMemo::Entry& entry = memo.entries[j];
  if (entry.epoch != memo.epoch || !same_objectives(entry.objectives, f, m)) {
    entry.epoch = memo.epoch;
    entry.objectives = f;
    entry.differences = normalized_differences(f, memo.scale, m);
  }
  return entry.differences;
}

// update_neighbours for m objectives. Called with m a constant for the usual count, so that
// the compiler unrolls the loops over the objectives.
inline void update_neighbours_for(Population& population, int i, const Individual& child,
                                  const NondominatedArchive& archive, int m) {
  const NeighbourList& neighbours = population[i].neighbours;
  if (neighbours.count == 0) return;
  // Every scalarize call of the update would see the same scale, with its zeros replaced by
  // the first call; the child's normalised differences are the same for every neighbour, and
  // those of the current schedules mostly the same as in the last update. Computing each once
  // gives every scalarizing value bit for bit.
  const Scale& scale = enter_memo_epoch(archive, m);
  const NormalizedDifferences child_differences =
      normalized_differences(child.objectives, scale, m);
  for (int e = 0; e < neighbours.count; ++e) {
    const int j = neighbours.entries[e];
    Subproblem& neighbour = population[j];
    const Objectives& current = neighbour.current.objectives;
    const WeightVector& w = neighbour.weight;
    // scalarize for both schedules, dispatched once on the neighbour's type.
    double child_value = 0.0;
    double current_value = 0.0;
    switch (neighbour.fun_type) {
      case ScalarizingType::boundary_intersection:
        child_value = boundary_intersection(child.objectives, w);
        current_value = boundary_intersection(current, w);
        break;
      case ScalarizingType::weighted_sum:
        child_value = weighted_sum_of(child_differences, w, m);
        current_value = weighted_sum_of(remembered_differences(j, current, m), w, m);
        break;
      case ScalarizingType::weighted_tchebycheff:
        // The usual type: marked likely, it is tested first.
        [[likely]] child_value = weighted_tchebycheff_of(child_differences, w, m);
        current_value = weighted_tchebycheff_of(remembered_differences(j, current, m), w, m);
        break;
    }
    // A type outside the table leaves both values 0.0, and 0.0 is not smaller than 0.0.
    if (child_value < current_value) {
      neighbour.current = child;
      // The child was the last schedule evaluated; a later child made from this subproblem's
      // schedule starts from its remembered evaluation.
      remember_last_evaluation(j);
    }
  }
}

}  // namespace

void update_neighbours(Population& population, int i, const Individual& child,
                       const NondominatedArchive& archive) {
  if (settings.preset.objective_count == 2) {
    update_neighbours_for(population, i, child, archive, 2);
  } else {
    update_neighbours_for(population, i, child, archive, settings.preset.objective_count);
  }
}

}  // namespace karvo

#pragma once

#include <array>
#include <cstdint>

#include "archive/nondominated_archive.hpp"
#include "core/process_state.hpp"
#include "engine/scalarizing.hpp"
#include "records/individual.hpp"
#include "records/population.hpp"

namespace karvo {

// The normalised differences of the subproblems' current schedules, remembered between
// neighbour updates. They depend only on a schedule's objectives, the reference point and the
// scale, which rarely change from one update to the next, so most updates find them ready and
// skip the divisions. An entry is used only when it holds the same objectives and was computed
// under the same reference point, scale and objective count, so an entry can never be stale.
struct NeighbourUpdateMemo {
  // One cache line per entry.
  struct alignas(64) Entry {
    std::uint64_t epoch = 0;  // 0: never filled
    Objectives objectives{};
    NormalizedDifferences differences{};
  };
  // The reference point, scale and objective count of the current epoch.
  Objectives reference{};
  // The archive's largest objectives the scale was last computed from.
  Objectives largest{};
  Scale scale{};
  int objective_count = 0;
  std::uint64_t epoch = 0;
  std::array<Entry, Population::capacity> entries;  // by subproblem index
};

extern ProcessWide<NeighbourUpdateMemo> neighbour_update_memo;

// Lets `child` replace the current schedule of every neighbour of subproblem i for which it is
// strictly better by that neighbour's own weight and type, against one scale of the archive.
void update_neighbours(Population& population, int i, const Individual& child,
                       const NondominatedArchive& archive);

}  // namespace karvo

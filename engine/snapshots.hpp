#pragma once

#include <climits>
#include <span>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/cpu_time_limit.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"

namespace karvo {

// One member of the archive when the run's evaluation count reached a snapshot count.
struct SnapshotEntry {
  int evaluations = 0;
  Objectives objectives{};
};

// Records the archive's objective vectors when a run's evaluation count reaches each of the
// counts asked for: the members newest first, count by count.
struct SnapshotRecorder {
  std::span<const int> counts;  // increasing
  std::size_t next = 0;
  int next_count = INT_MAX;  // counts[next], or INT_MAX when none is left
  std::vector<SnapshotEntry> entries;
};

extern ProcessWide<SnapshotRecorder> snapshot_recorder;

// Starts recording at `counts` for the run about to start; an empty list records nothing.
void start_snapshots(std::span<const int> counts);

// Appends the archive's members to the recorder's entries and moves on to the next count.
void record_snapshot(const NondominatedArchive& archive);

// Called after every evaluation of a run has been counted and its schedule offered: records a
// snapshot at its count, and ends the budget there when the run's time limit has passed.
inline void note_evaluation(const NondominatedArchive& archive) {
  if (settings.evaluation_count == snapshot_recorder.next_count) [[unlikely]] {
    record_snapshot(archive);
  }
  end_budget_when_time_passed();
}

}  // namespace karvo

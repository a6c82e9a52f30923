/*
 * Copies the archive's objective vectors into one process-wide recorder, tagged with the
 * evaluation count; starting a run resets the recorder, and each recording moves its target on to
 * the next count.
 */
#include "engine/snapshots.hpp"

namespace karvo {

ProcessWide<SnapshotRecorder> snapshot_recorder;

namespace {

void aim_at_next(SnapshotRecorder& recorder) {
  recorder.next_count =
      recorder.next < recorder.counts.size() ? recorder.counts[recorder.next] : INT_MAX;
}

}  // namespace

void start_snapshots(std::span<const int> counts) {
  snapshot_recorder = SnapshotRecorder{};
  // Only a span is kept, so the caller's counts must outlive the recording.
  snapshot_recorder.counts = counts;
  aim_at_next(snapshot_recorder);
}

void record_snapshot(const NondominatedArchive& archive) {
  SnapshotRecorder& recorder = snapshot_recorder;
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    recorder.entries.push_back({settings.evaluation_count, node->member.objectives});
  }
  ++recorder.next;
  aim_at_next(recorder);
}

}  // namespace karvo

#include "engine/snapshots.hpp"

namespace karvo {

SnapshotRecorder snapshot_recorder;

namespace {

void aim_at_next(SnapshotRecorder& recorder) {
  recorder.next_count =
      recorder.next < recorder.counts.size() ? recorder.counts[recorder.next] : INT_MAX;
}

}  // namespace

void start_snapshots(std::span<const int> counts) {
  snapshot_recorder = SnapshotRecorder{};
  snapshot_recorder.counts = counts;
  aim_at_next(snapshot_recorder);
}

void record_snapshot(const NondominatedArchive& archive) {
  SnapshotRecorder& recorder = snapshot_recorder;
  const std::string count = std::to_string(settings.evaluation_count);
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    recorder.text += count;
    for (int k = 0; k < settings.preset.objective_count; ++k) {
      recorder.text += '\t' + std::to_string(node->member.objectives[k]);
    }
    recorder.text += "\t\n";
  }
  ++recorder.next;
  aim_at_next(recorder);
}

}  // namespace karvo

/*
 * Writes an archive member as tab-terminated integers and reads such lines back into snapshots.
 * Parsing gathers neighbouring lines of equal evaluation count into one snapshot, then sorts the
 * snapshots by that count.
 */
#include "results/snapshot_file.hpp"

#include <algorithm>

#include "results/text_fields.hpp"

namespace karvo {

void append_snapshot_line(std::string& text, std::int64_t evaluations,
                          std::span<const std::int32_t> objectives) {
  text += std::to_string(evaluations);
  for (const std::int32_t objective : objectives) {
    text += '\t';
    text += std::to_string(objective);
  }
  text += "\t\n";
}

std::string parse_snapshots(std::string_view text, std::vector<Snapshot>& snapshots) {
  snapshots.clear();
  std::vector<std::string_view> lines = split(text, '\n');
  // split returns at least one piece, so back() is valid; the empty piece after a final '\n' is no
  // line.
  if (lines.back().empty()) lines.pop_back();
  for (std::size_t l = 0; l < lines.size(); ++l) {
    std::string_view line = lines[l];
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string_view> fields = split(line, '\t');
    std::int64_t evaluations = 0;
    std::int32_t makespan = 0;
    std::int32_t tardiness = 0;
    // The tab after the last number yields a fourth, empty field: "100\t5\t3\t" splits into "100",
    // "5", "3" and "".
    if (fields.size() != 4 || !fields[3].empty() || !parse_whole(fields[0], evaluations) ||
        !parse_whole(fields[1], makespan) || !parse_whole(fields[2], tardiness)) {
      return "line " + std::to_string(l + 1) + ": expected three integers, each followed by a tab";
    }
    if (snapshots.empty() || snapshots.back().evaluations != evaluations) {
      snapshots.push_back({evaluations, {}});
    }
    snapshots.back().points.push_back({makespan, tardiness});
  }
  // The file runs from the newest count to the oldest, while callers get rising counts.
  std::stable_sort(snapshots.begin(), snapshots.end(), [](const Snapshot& a, const Snapshot& b) {
    return a.evaluations < b.evaluations;
  });
  return {};
}

}  // namespace karvo

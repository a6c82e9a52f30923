#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "results/front_file.hpp"

// A snapshots file: the archive of a run at each evaluation count the plan names, one line per
// member, newest first: "<evaluations>\t<makespan>\t<tardiness>\t".

namespace karvo {

// The archive's objective vectors after a number of evaluations.
struct Snapshot {
  std::int64_t evaluations = 0;
  std::vector<FrontPoint> points;
};

// Appends the line of one member of the archive after `evaluations` evaluations.
void append_snapshot_line(std::string& text, std::int64_t evaluations,
                          std::span<const std::int32_t> objectives);

// Parses the text of a snapshots file, grouped into one snapshot per evaluation count, by rising
// count. Returns an empty string when sound, otherwise "line <k>: " and what is wrong.
std::string parse_snapshots(std::string_view text, std::vector<Snapshot>& snapshots);

}  // namespace karvo

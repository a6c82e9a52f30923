#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A front file: one line per schedule of a run's final archive, newest first, each objective
// followed by a tab: "<makespan>\t<tardiness>\t". The programs and the sweep write it; both
// reports read it.

namespace karvo {

// One line of a front: the makespan and the maximum tardiness of a schedule. Wider than the
// program's 32-bit objectives so that reference points and box sides derived from them never
// overflow.
struct FrontPoint {
  std::int64_t makespan = 0;
  std::int64_t tardiness = 0;

  friend bool operator==(const FrontPoint&, const FrontPoint&) = default;
};

// Appends the line of one schedule: each objective, then a tab; then a line end.
void append_front_line(std::string& text, std::span<const std::int32_t> objectives);

// Parses the text of a front file into `points`, in file order. Every line holds two decimal
// integers of 32 bits, each followed by a tab; lines end in "\n" or "\r\n", and the last line may
// lack its line end; blank lines at the end are passed over. An empty text is an empty front.
// Returns an empty string for a sound front, otherwise "line <k>: " and what is wrong with that
// line.
std::string parse_front(std::string_view text, std::vector<FrontPoint>& points);

// The points that no other point weakly dominates, each distinct point once, sorted by rising
// makespan (and therefore falling tardiness).
std::vector<FrontPoint> nondominated_points(std::span<const FrontPoint> points);

// The smallest makespan and the smallest tardiness over `points`, which must not be empty.
FrontPoint ideal_point(std::span<const FrontPoint> points);

}  // namespace karvo

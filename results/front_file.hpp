#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "front/front_point.hpp"

// A front file: one line per schedule of a run's final archive, newest first, each objective
// followed by a tab: "<makespan>\t<tardiness>\t". The programs and the sweep write it; both
// reports read it.

namespace karvo {

// Appends the line of one schedule: each objective, then a tab; then a line end.
void append_front_line(std::string& text, std::span<const std::int32_t> objectives);

// Parses the text of a front file into `points`, in file order. Every line holds two decimal
// integers of 32 bits, each followed by a tab; lines end in "\n" or "\r\n", and the last line may
// lack its line end; blank lines at the end are passed over. An empty text is an empty front.
// Returns an empty string for a sound front, otherwise "line <k>: " and what is wrong with that
// line.
std::string parse_front(std::string_view text, std::vector<FrontPoint>& points);

}  // namespace karvo

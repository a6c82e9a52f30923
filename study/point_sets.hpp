#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/quality_indicators.hpp"

// The front files of other programs, as the study report imports them (--fronts, --reference):
// one point per line, its makespan and maximum tardiness, numbers separated by white space, a
// comma or a tab ("2300 12", "2300,12.5", "2.3e3\t12"); lines starting with '#' are comments;
// "\r\n" line ends are read, and a UTF-8 byte-order mark at the start is passed over. A file holds
// several sets as R's eaf package reads them: sets separated by blank lines (blank lines before
// the first point or after the last separate nothing), numbered from 1; or a third number on
// every line, the set's number, from 1 (blank lines then separate nothing).

namespace karvo {

// The largest set number a file may give.
inline constexpr int max_point_set_number = 1000000;

struct PointSet {
  int set = 0;  // 0 in a file of two columns, which is one set
  std::vector<Point2D> points;
};

// Reads `text` into `sets`: one set numbered 0 for a file of two columns without a blank line
// between its points (even an empty file), otherwise one per set number in order of first
// appearance. Returns an empty string, or "line <k>: <what is
// wrong>": a field that is not a finite decimal number, a set number that is not a whole number
// from 1 to max_point_set_number, a line with another count of numbers than the first.
std::string parse_point_sets(std::string_view text, std::vector<PointSet>& sets);

// The point sets of the file at `path`, or none after one line saying why it cannot be read.
std::optional<std::vector<PointSet>> read_point_set_file(const std::filesystem::path& path);

}  // namespace karvo

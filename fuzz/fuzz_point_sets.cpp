// Fuzz target of the reader of other programs' front files (--fronts, --reference). The input is
// the text of such a file. Whatever it holds, the reader either says what is wrong with one line
// of it, in one line, or gives finite points in sets of distinct numbers (one unnumbered set, or
// numbered ones) that read back unchanged from their own text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "study/point_sets.hpp"

namespace karvo {
namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

std::string text_of(const std::vector<PointSet>& sets) {
  std::string text;
  char line[128];
  for (const PointSet& set : sets) {
    for (const Point2D& point : set.points) {
      if (set.set == 0) {
        std::snprintf(line, sizeof line, "%.17g %.17g\n", point.x, point.y);
      } else {
        std::snprintf(line, sizeof line, "%.17g,%.17g,%d\n", point.x, point.y, set.set);
      }
      text += line;
    }
  }
  return text;
}

}  // namespace
}  // namespace karvo

using namespace karvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<PointSet> sets;
  const std::string problem = parse_point_sets(text, sets);
  if (!problem.empty()) {
    require(problem.starts_with("line ") && problem.find('\n') == std::string::npos);
    return 0;
  }
  require(!sets.empty());
  std::set<int> numbers;
  for (const PointSet& set : sets) {
    require(numbers.insert(set.set).second);
    require(set.set == 0 ? sets.size() == 1 : set.set >= 1 && set.set <= max_point_set_number);
    for (const Point2D& point : set.points)
      require(std::isfinite(point.x) && std::isfinite(point.y));
  }
  std::vector<PointSet> again;
  require(parse_point_sets(text_of(sets), again).empty());
  if (sets.front().set == 0 || !sets.front().points.empty()) {
    require(again.size() == sets.size());
    for (std::size_t s = 0; s < sets.size(); ++s) {
      require(again[s].set == sets[s].set && again[s].points == sets[s].points);
    }
  }
  return 0;
}

// Fuzz target of the reader of bounds.csv (--bounds). The input is the text of such a file.
// Whatever it holds, the reader either says what is wrong with one line of it, in one line, or
// gives finite bounds whose nadir is nowhere below their ideal, which read back unchanged from
// the text the report would write of them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "study/bounds_file.hpp"
#include "study/text_escaping.hpp"

namespace karvo {
namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace
}  // namespace karvo

using namespace karvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, NormalisationBounds> bounds;
  const std::string problem = parse_bounds_file(text, bounds);
  if (!problem.empty()) {
    require(problem.starts_with("line ") && problem.find('\n') == std::string::npos);
    return 0;
  }
  std::string written = "instance,ideal_makespan,ideal_tardiness,nadir_makespan,nadir_tardiness\n";
  for (const auto& [instance, b] : bounds) {
    require(!instance.empty());
    for (const double value : {b.ideal.x, b.ideal.y, b.nadir.x, b.nadir.y}) {
      require(std::isfinite(value));
    }
    require(b.nadir.x >= b.ideal.x && b.nadir.y >= b.ideal.y);
    char values[128];
    std::snprintf(values, sizeof values, ",%.17g,%.17g,%.17g,%.17g\n", b.ideal.x, b.ideal.y,
                  b.nadir.x, b.nadir.y);
    written += csv_field(instance) + values;
  }
  bool has_line_end = false;
  for (const auto& entry : bounds)
    has_line_end |= entry.first.find_first_of("\r\n") != std::string::npos;
  if (!has_line_end) {
    std::map<std::string, NormalisationBounds> again;
    require(parse_bounds_file(written, again).empty());
    require(again.size() == bounds.size());
    for (const auto& [instance, b] : bounds) {
      const NormalisationBounds& a = again.at(instance);
      require(a.ideal == b.ideal && a.nadir == b.nadir);
    }
  }
  return 0;
}

// Fuzz target of the listing of imported fronts (runs.csv of a --fronts directory), and of the
// CSV reader beneath it. The input is the text of a listing. Whatever it holds, the reader
// either says what is wrong with one line of it, in one line, or gives rows whose instances are
// names the report can use in file names and whose replications are whole numbers from 1; the
// rows written back as CSV read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/safe_name.hpp"
#include "study/imported_fronts.hpp"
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
  std::vector<ListedFront> fronts;
  const std::string problem = parse_front_listing(text, fronts);
  if (!problem.empty()) {
    require(problem.starts_with("line ") && problem.find('\n') == std::string::npos);
    return 0;
  }
  std::string written = "instance,replication,file\n";
  for (const ListedFront& front : fronts) {
    require(is_safe_name(front.instance));
    require(front.replication >= 1 && !front.file.empty() && front.line >= 2);
    written += front.instance + "," + std::to_string(front.replication) + "," +
               csv_field(front.file) + "\n";
  }
  std::vector<ListedFront> again;
  if (written.find('\r') == std::string::npos) {
    require(parse_front_listing(written, again).empty());
    require(again.size() == fronts.size());
    for (std::size_t r = 0; r < fronts.size(); ++r) {
      require(again[r].instance == fronts[r].instance && again[r].file == fronts[r].file &&
              again[r].replication == fronts[r].replication);
    }
  }
  return 0;
}

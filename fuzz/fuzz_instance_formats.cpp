// Fuzz target of the instance readers of the layouts. The input is the text of an instance file,
// read in each layout (the project's for a few shapes, Taillard's with and without a due-date
// seed, "machine time" pairs, the due-date layout of the DD_Ta files). Whatever the text, a reader
// either fills the instance with one within the limits, whose times cannot overflow 32-bit
// completion times and which reads back unchanged from its own layout, or leaves the instance alone
// and says why in one line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/instance_checks.hpp"
#include "problem/instance_formats.hpp"

namespace karvo {
namespace {

using fuzz::require;

void check(std::string_view text, InstanceFormat format, const InstanceShape& shape,
           std::optional<std::int32_t> seed) {
  const std::optional<FlowshopInstance> read = fuzz::checked_read(text, format, shape, seed);
  if (!read) return;
  const FlowshopInstance& instance = *read;
  const std::int32_t n = instance.job_count;
  const std::int32_t m = instance.machine_count;
  require(format != InstanceFormat::karvo || (n == shape.jobs && m == shape.machines));

  FlowshopInstance again;
  require(read_instance_text(format_karvo_instance(instance), InstanceFormat::karvo, {n, m},
                             std::nullopt, again)
              .empty());
  require(again.processing_times == instance.processing_times);
  require(again.due_dates == instance.due_dates);
  // Weights that came with the data are written with it; the others follow from it again.
  require(!instance.weights_given || again.weights == instance.weights);
  // Taillard's layout with its due dates, as the export writes it, reads back the same.
  FlowshopInstance exported;
  require(read_instance_text(format_taillard_instance(instance, 0, 0, 0, true),
                             InstanceFormat::taillard, {}, std::nullopt, exported)
              .empty());
  require(exported.processing_times == instance.processing_times);
  require(exported.due_dates == instance.due_dates);
}

}  // namespace
}  // namespace karvo

using namespace karvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const InstanceShape shape :
       {InstanceShape{2, 1}, InstanceShape{3, 2}, InstanceShape{5, 4}}) {
    check(text, InstanceFormat::karvo, shape, std::nullopt);
  }
  check(text, InstanceFormat::taillard, {}, std::nullopt);
  check(text, InstanceFormat::taillard, {}, 12345);
  check(text, InstanceFormat::pairs, {}, 12345);
  check(text, InstanceFormat::reldue, {}, std::nullopt);
  return 0;
}

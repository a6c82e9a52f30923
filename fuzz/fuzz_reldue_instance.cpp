// Fuzz target of the reader of the due-date layout of Taillard's instances (the DD_Ta files):
// 'jobs machines', one line of 'machine time' pairs per job, the word Reldue, then one line
// '-1 due_date -1 weight' per job. Whatever the text, the reader either fills the instance with
// one within the limits, whose times cannot overflow 32-bit completion times, whose weights are
// never negative and came with the data, and which reads back unchanged from its own layout and
// from the project's; or it leaves the instance alone and says why in one line.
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

bool same_data(const FlowshopInstance& a, const FlowshopInstance& b) {
  return a.job_count == b.job_count && a.machine_count == b.machine_count &&
         a.processing_times == b.processing_times && a.due_dates == b.due_dates &&
         a.weights == b.weights;
}

void check(std::string_view text) {
  const std::optional<FlowshopInstance> read =
      fuzz::checked_read(text, InstanceFormat::reldue, {}, std::nullopt);
  if (!read) return;
  const FlowshopInstance& instance = *read;
  const std::int32_t n = instance.job_count;
  const std::int32_t m = instance.machine_count;
  require(instance.weights_given);
  FlowshopInstance again;
  require(read_instance_text(format_reldue_instance(instance), InstanceFormat::reldue, {},
                             std::nullopt, again)
              .empty());
  require(same_data(again, instance));
  FlowshopInstance karvo_layout;
  require(read_instance_text(format_karvo_instance(instance), InstanceFormat::karvo, {n, m},
                             std::nullopt, karvo_layout)
              .empty());
  require(same_data(karvo_layout, instance));
}

}  // namespace
}  // namespace karvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  karvo::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

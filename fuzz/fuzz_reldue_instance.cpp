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

#include "problem/instance_formats.hpp"

namespace karvo {
namespace {

constexpr std::int64_t largest_sound_total = (std::int64_t{1} << 30) - 1;

void require(bool condition) {
  if (!condition) std::abort();
}

std::int64_t magnitude_total(const FlowshopInstance& instance) {
  std::int64_t total = 0;
  for (const std::int32_t p : instance.processing_times) total += std::llabs(p);
  std::int64_t largest_due_date = 0;
  for (const std::int32_t d : instance.due_dates) {
    largest_due_date = std::max<std::int64_t>(largest_due_date, std::llabs(d));
  }
  return total + largest_due_date;
}

bool same_data(const FlowshopInstance& a, const FlowshopInstance& b) {
  return a.job_count == b.job_count && a.machine_count == b.machine_count &&
         a.processing_times == b.processing_times && a.due_dates == b.due_dates &&
         a.weights == b.weights;
}

void check(std::string_view text) {
  FlowshopInstance instance;
  instance.job_count = -1;
  const std::string problem =
      read_instance_text(text, InstanceFormat::reldue, {}, std::nullopt, instance);
  require(problem.find('\n') == std::string::npos);
  if (!problem.empty()) {
    require(instance.job_count == -1 && instance.processing_times.empty());
    return;
  }
  const std::int32_t n = instance.job_count;
  const std::int32_t m = instance.machine_count;
  require(n >= min_instance_jobs && n <= max_instance_jobs);
  require(m >= min_instance_machines && m <= max_instance_machines);
  require(instance.processing_times.size() == static_cast<std::size_t>(n) * m);
  require(instance.due_dates.size() == static_cast<std::size_t>(n));
  require(instance.weights.size() == static_cast<std::size_t>(n));
  require(instance.weights_given);
  require(std::all_of(instance.weights.begin(), instance.weights.end(),
                      [](std::int32_t w) { return w >= 0; }));
  require(magnitude_total(instance) <= largest_sound_total);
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

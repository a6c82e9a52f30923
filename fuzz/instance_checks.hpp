#pragma once

// What the fuzz targets of the instance readers check of every instance a reader accepts, worked
// out here again rather than taken from the readers.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/limits.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/instance_formats.hpp"

namespace karvo::fuzz {

// The largest sum of the absolute processing times and the largest absolute due date a reader
// accepts: within it no completion time overflows 32 bits.
inline constexpr std::int64_t largest_sound_total = (std::int64_t{1} << 30) - 1;

// Stops the target, which libFuzzer reports with the input, when a check fails.
inline void require(bool condition) {
  if (!condition) std::abort();
}

// The sum of the absolute processing times and the largest absolute due date.
inline std::int64_t magnitude_total(const FlowshopInstance& instance) {
  std::int64_t total = 0;
  for (const std::int32_t p : instance.processing_times) total += std::llabs(p);
  std::int64_t largest_due_date = 0;
  for (const std::int32_t d : instance.due_dates) {
    largest_due_date = std::max<std::int64_t>(largest_due_date, std::llabs(d));
  }
  return total + largest_due_date;
}

// Reads `text` in `format` and checks what every reader promises: either one line saying what is
// wrong and the instance left alone (none is returned), or an instance within the limits whose
// times cannot overflow 32-bit completion times (it is returned).
inline std::optional<FlowshopInstance> checked_read(std::string_view text, InstanceFormat format,
                                                    const InstanceShape& shape,
                                                    std::optional<std::int32_t> seed) {
  FlowshopInstance instance;
  instance.job_count = -1;
  const std::string problem = read_instance_text(text, format, shape, seed, instance);
  require(problem.find('\n') == std::string::npos);
  if (!problem.empty()) {
    require(instance.job_count == -1 && instance.processing_times.empty());
    return std::nullopt;
  }
  const std::int32_t n = instance.job_count;
  const std::int32_t m = instance.machine_count;
  require(n >= min_instance_jobs && n <= max_instance_jobs);
  require(m >= min_instance_machines && m <= max_instance_machines);
  require(instance.processing_times.size() == static_cast<std::size_t>(n) * m);
  require(instance.due_dates.size() == static_cast<std::size_t>(n));
  require(instance.weights.size() == static_cast<std::size_t>(n));
  require(std::all_of(instance.weights.begin(), instance.weights.end(),
                      [](std::int32_t w) { return w >= 0; }));
  require(magnitude_total(instance) <= largest_sound_total);
  return instance;
}

}  // namespace karvo::fuzz

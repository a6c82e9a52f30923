/*
 * Rebuilds flow-shop instances from seeds. One TaillardStream supplies the times, then the due
 * dates, then the weights, so each value depends on how many draws came before it and the loop
 * order is part of the result. An instance is recognised by regenerating the table entries of its
 * size and comparing times.
 */
#include "problem/taillard_generator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace karvo {

double TaillardStream::next_fraction() {
  constexpr std::int32_t multiplier = 16807;
  constexpr std::int32_t quotient = 127773;  // modulus / multiplier
  constexpr std::int32_t remainder = 2836;   // modulus % multiplier
  const std::int32_t high = seed_ / quotient;
  // For a seed in range both products fit in 32 bits and the difference may be negative, hence the
  // correction below: seed 127773 gives 0 - 2836, which becomes 2147480811.
  seed_ = multiplier * (seed_ % quotient) - high * remainder;
  if (seed_ < 0) seed_ += modulus;
  return static_cast<double>(seed_) / modulus;
}

std::int32_t TaillardStream::next_between(std::int32_t low, std::int32_t high) {
  return low + static_cast<std::int32_t>(std::floor(next_fraction() * (high - low + 1)));
}

FlowshopInstance generate_taillard_instance(std::int32_t jobs, std::int32_t machines,
                                            std::int32_t time_seed) {
  FlowshopInstance instance;
  instance.job_count = jobs;
  instance.machine_count = machines;
  instance.processing_times.assign(static_cast<std::size_t>(jobs) * machines, 0);
  TaillardStream stream(time_seed);
  for (std::int32_t k = 0; k < machines; ++k) {
    for (std::int32_t j = 0; j < jobs; ++j) {
      // Draws run machine by machine but storage is job by job: with 3 machines, job 2 on machine
      // 1 lands at index 7.
      instance.processing_times[static_cast<std::size_t>(j) * machines + k] =
          stream.next_between(1, 99);
    }
  }
  draw_due_dates(stream, instance);
  return instance;
}

FlowshopInstance generate_taillard_instance(const TaillardEntry& entry) {
  return generate_taillard_instance(entry.jobs, entry.machines, entry.time_seed);
}

void draw_due_dates(TaillardStream& stream, FlowshopInstance& instance) {
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  const std::int32_t m = instance.machine_count;
  instance.due_dates.assign(instance.job_count, 0);
  for (std::int32_t j = 0; j < instance.job_count; ++j) {
    std::int64_t total = 0;
    for (std::int32_t k = 0; k < m; ++k) {
      total += instance.processing_times[static_cast<std::size_t>(j) * m + k];
    }
    const double r = stream.next_fraction();
    const double due_date = std::trunc(static_cast<double>(total) * (1.0 + 3.0 * r));
    // Clamped while still a double, because converting an out-of-range double to an integer is
    // undefined.
    instance.due_dates[j] = static_cast<std::int32_t>(std::clamp(due_date, lowest, highest));
  }
  // A separate loop, since the weights' draws must follow the due dates of all jobs.
  instance.weights.assign(instance.job_count, 0);
  for (std::int32_t j = 0; j < instance.job_count; ++j) {
    instance.weights[j] = stream.next_between(lowest_weight, highest_weight);
  }
  instance.weights_given = false;
}

void draw_due_dates(std::int32_t seed, FlowshopInstance& instance) {
  TaillardStream stream(seed);
  draw_due_dates(stream, instance);
}

const TaillardEntry* taillard_entry_with_times(const FlowshopInstance& instance) {
  for (const TaillardEntry& entry : taillard_table()) {
    // Comparing sizes first avoids generating instances that cannot match.
    if (entry.jobs != instance.job_count || entry.machines != instance.machine_count) continue;
    if (generate_taillard_instance(entry).processing_times == instance.processing_times) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace karvo

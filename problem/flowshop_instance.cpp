/*
 * Points the process-wide problem_data at one instance's arrays, which it does not own: the
 * instance must outlive its use, and must be published again whenever its vectors are reallocated.
 */
#include "problem/flowshop_instance.hpp"

#include <algorithm>
#include <array>

#include "core/limits.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

ProcessWide<ProblemData> problem_data;

namespace {

// The weights of an instance that has none.
constexpr std::array<std::int32_t, max_job_count> unit_weights = [] {
  std::array<std::int32_t, max_job_count> ones{};
  ones.fill(1);
  return ones;
}();

}  // namespace

void point_problem_data_at(const FlowshopInstance& instance) {
  problem_data.processing_times = instance.processing_times;
  problem_data.due_dates = instance.due_dates;
  // The instance's weights count only when there is exactly one per due date: 3 weights for 20
  // jobs give 20 ones. The minimum keeps first() within the array.
  problem_data.weights =
      instance.weights.size() == instance.due_dates.size()
          ? std::span<const std::int32_t>(instance.weights)
          : std::span<const std::int32_t>(unit_weights)
                .first(std::min<std::size_t>(instance.due_dates.size(), max_job_count));
}

void publish(const FlowshopInstance& instance) {
  point_problem_data_at(instance);
  prepare_prefix_sums(instance.machine_count);
}

}  // namespace karvo

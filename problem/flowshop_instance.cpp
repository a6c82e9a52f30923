#include "problem/flowshop_instance.hpp"

#include "problem/schedule_evaluation.hpp"

namespace karvo {

ProcessWide<ProblemData> problem_data;

void publish(const FlowshopInstance& instance) {
  problem_data.processing_times = instance.processing_times;
  problem_data.due_dates = instance.due_dates;
  prepare_prefix_sums(instance.machine_count);
}

}  // namespace karvo

// Fuzz target of the instance reader. The input is the text of an instance file; it is read for
// 1, 2, 5 and 20 jobs on 20 machines. Checked against formatted extraction from a string
// stream, which the reader must match value for value (or leave all zeros where those values
// could overflow); whatever the text, the instance left behind must evaluate within 32-bit
// arithmetic (the sanitizers watch that).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_names.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "fuzz/instance_checks.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/instance_reader.hpp"
#include "problem/schedule_evaluation.hpp"
#include "records/individual.hpp"

namespace karvo {
namespace {

using fuzz::largest_sound_total;
using fuzz::magnitude_total;
using fuzz::require;

// The entries that formatted extraction reads before its first failure.
std::vector<std::int32_t> extracted(std::string_view text, std::size_t wanted) {
  std::istringstream in{std::string(text)};
  std::vector<std::int32_t> values;
  std::int32_t value = 0;
  while (values.size() < wanted && in >> value) values.push_back(value);
  return values;
}

FlowshopInstance sized_instance(int n) {
  FlowshopInstance instance;
  instance.job_count = n;
  instance.machine_count = legacy_machine_count;
  instance.processing_times.assign(static_cast<std::size_t>(n) * legacy_machine_count, 0);
  instance.due_dates.assign(n, 0);
  return instance;
}

// The extracted values in file order, zeros for the rest.
FlowshopInstance instance_of(const std::vector<std::int32_t>& values, int n) {
  FlowshopInstance instance = sized_instance(n);
  const std::size_t times = instance.processing_times.size();
  for (std::size_t i = 0; i < values.size(); ++i) {
    (i < times ? instance.processing_times[i] : instance.due_dates[i - times]) = values[i];
  }
  return instance;
}

// The instance as a run would use it: two schedules evaluated from the published data.
void evaluate_schedules(const FlowshopInstance& instance) {
  const int n = instance.job_count;
  publish(instance);
  allocate_completion_times(n, legacy_machine_count);
  Individual schedule;
  for (int j = 0; j < n; ++j) schedule.sequence[j] = j;
  evaluate(schedule, n, legacy_machine_count);
  for (int j = 0; j < n; ++j) schedule.sequence[j] = n - 1 - j;
  evaluate(schedule, n, legacy_machine_count);
}

void check(std::string_view text, int n) {
  FlowshopInstance instance = sized_instance(n);
  const std::size_t wanted = instance.processing_times.size() + instance.due_dates.size();
  const std::string problem = parse_instance(text, instance);

  // The reader must hold what extraction reads, or all zeros when that could overflow 32-bit
  // completion times; a short or malformed text is reported with the count read.
  const std::vector<std::int32_t> values = extracted(text, wanted);
  const FlowshopInstance read = instance_of(values, n);
  const bool too_large = magnitude_total(read) > largest_sound_total;
  const FlowshopInstance expected = too_large ? sized_instance(n) : read;
  require(instance.processing_times == expected.processing_times);
  require(instance.due_dates == expected.due_dates);
  if (values.size() < wanted) {
    require(problem.find(", read " + std::to_string(values.size()) + " (") != std::string::npos);
  } else {
    require(problem.empty() == !too_large);
  }
  evaluate_schedules(instance);
}

}  // namespace

}  // namespace karvo

using namespace karvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_process_state();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const int n : {1, 2, 5, 20}) {
    settings.job_count = n;
    check(text, n);
  }
  return 0;
}

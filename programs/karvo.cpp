#include <iostream>
#include <new>

#include "core/legacy_plans.hpp"
#include "core/process_output.hpp"
#include "driver/experiment.hpp"

using namespace karvo;

namespace {

#ifdef KARVO_TIMED_PRESET
constexpr ExperimentPreset preset() {
  return timed_preset();
}
#else
constexpr ExperimentPreset preset() {
  return default_preset();
}
#endif

static_assert(find_error_in(preset()).empty(), "the program cannot carry out this experiment plan");

}  // namespace

int main() {
  prepare_process_output();
  try {
    return run_experiment(preset());
  } catch (const std::bad_alloc&) {
    std::cerr << "out of memory: the experiment stopped" << std::endl;
    return 1;
  }
}

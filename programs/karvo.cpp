/*
 * Runs the experiment plan fixed at build time, or prints the help for it when the arguments ask.
 * KARVO_TIMED_PRESET selects the plan and the matching program name together.
 */
#include <iostream>
#include <new>
#include <span>

#include "core/legacy_plans.hpp"
#include "core/process_output.hpp"
#include "driver/experiment.hpp"
#include "driver/program_help.hpp"

using namespace karvo;

namespace {

#ifdef KARVO_TIMED_PRESET
constexpr const char* program_name = "KARVO_timed";
constexpr ExperimentPreset preset() {
  return timed_preset();
}
#else
constexpr const char* program_name = "KARVO";
constexpr ExperimentPreset preset() {
  return default_preset();
}
#endif

// The plan is a constant expression, so a faulty one stops the build instead of a run.
static_assert(find_error_in(preset()).empty(), "the program cannot carry out this experiment plan");

}  // namespace

int main(int argc, char** argv) {
  prepare_process_output();
  try {
    // Tested before the experiment so that asking for help starts no run; argv[0] is left out.
    if (asks_for_help(std::span<const char* const>(argv + 1, argv + argc))) {
      std::cout << program_help(program_name, preset());
      return check_standard_output() ? 0 : 1;
    }
    return run_experiment(preset());
  } catch (const std::bad_alloc&) {
    std::cerr << "out of memory: the experiment stopped" << std::endl;
    return 1;
  }
}

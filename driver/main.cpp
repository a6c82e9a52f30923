/*
 * Runs the single experiment plan selected at compile time and returns run_experiment's result as
 * the exit status, or 1 when an allocation fails.
 */
#include <iostream>
#include <new>

#include "driver/experiment.hpp"
#include "driver/presets.hpp"

using namespace karvo;

#ifdef KARVO_TIMED_PRESET
constexpr ExperimentPreset preset = timed_preset;
#else
constexpr ExperimentPreset preset = default_preset;
#endif

static_assert(is_runnable(preset), "the program cannot carry out this experiment plan");

int main() {
  try {
    return run_experiment(preset);
  } catch (const std::bad_alloc&) {
    std::cerr << "out of memory: the experiment stopped" << std::endl;
    return 1;
  }
}

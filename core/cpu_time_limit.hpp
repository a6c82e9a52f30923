#pragma once

#include <algorithm>
#include <csignal>

#include "core/process_state.hpp"
#include "core/settings.hpp"

// A limit on the CPU time of a run. The process's profiling timer (user and system time) raises
// a signal when the limit passes, whose handler sets a flag; the run reads the flag once per
// evaluation counted, a load, so that measuring the time costs no system call per evaluation.

namespace karvo {

struct CpuTimeLimit {
  volatile std::sig_atomic_t passed = 0;  // set by the signal once the limit has passed
};

extern ProcessWide<CpuTimeLimit> cpu_time_limit;

// Arms the limit: `passed` becomes 1 once the process has spent `seconds` more CPU time (at
// least a microsecond).
void arm_cpu_time_limit(double seconds);

// Stops the timer and clears the flag.
void disarm_cpu_time_limit();

// Called after each evaluation counted: once the limit has passed, the run's budget becomes the
// evaluations spent, so that from then on the run is exactly the one that budget gives.
inline void end_budget_when_time_passed() {
  if (cpu_time_limit.passed != 0) [[unlikely]] {
    int& budget = settings.preset.evaluation_budget;
    budget = std::min(budget, settings.evaluation_count);
  }
}

}  // namespace karvo

#pragma once

#include <algorithm>
#include <array>
#include <csignal>
#include <limits>

#include "core/process_state.hpp"
#include "core/settings.hpp"

// A limit on the CPU time of a run, and the marks of CPU time at which its phases end. The
// process's profiling timer (user and system time) raises a signal at the nearest of them, whose
// handler sets a flag; the run reads the flag once per evaluation counted, a load, so that
// measuring the time costs no system call per evaluation, and reads the CPU clock only when the
// flag is set.

namespace karvo {

// A moment of a timed run's CPU time at which the current phase ends (settings.phase_end), at
// the first evaluation counted after it and at no count below `least`. A mark with `ends` also
// ends that count the same way.
struct TimeMark {
  double seconds = std::numeric_limits<double>::infinity();  // of CPU time since the run began
  int least = 0;
  int* ends = nullptr;
};

// The two marks a run may have pending: the end of its phase and the end of a stage of phases.
enum class MarkSlot { phase, stage };

struct CpuTimeLimit {
  volatile std::sig_atomic_t passed = 0;  // set by the signal once the nearest moment has passed
  double start = 0.0;                     // the process's CPU seconds when the run began
  double limit = 0.0;                     // the run's CPU seconds from its start
  std::array<TimeMark, 2> marks{};
};

extern ProcessWide<CpuTimeLimit> cpu_time_limit;

// Arms the limit: the run's budget ends once the process has spent `seconds` more CPU time (at
// least a microsecond).
void arm_cpu_time_limit(double seconds);

// Stops the timer, clears the flag and the marks.
void disarm_cpu_time_limit();

// The CPU seconds the run has spent since arm_cpu_time_limit.
double run_cpu_seconds();

// Sets the mark of `slot`, or clears it with a default TimeMark.
void set_time_mark(MarkSlot slot, const TimeMark& mark);

// The work of end_budget_when_time_passed once the flag is set: the limit and the marks passed.
void take_passed_time();

// Called after each evaluation counted: once the limit has passed, the run's budget becomes the
// evaluations spent, so that from then on the run is exactly the one that budget gives; once a
// mark has passed, the phase (and the count it ends) likewise.
inline void end_budget_when_time_passed() {
  if (cpu_time_limit.passed != 0) [[unlikely]] {
    take_passed_time();
  }
}

}  // namespace karvo

#pragma once

#include <cstddef>

#include "core/timed_counts.hpp"

// The phases of the kinds that split their budget, and the budget the adaptive local search
// effort reads, under each pace of a run (core/timed_counts.hpp): a counted run takes them from
// its evaluation budget E as it always has; a timed run divides its CPU time T the same way,
// each phase ending at the first evaluation after its share of T, and keeps the count at which
// it ended; a recounted run ends each phase at the count kept.

namespace karvo {

// A phase's share of the run: `evaluations` of a counted run; of a timed run `seconds` of CPU
// time and at least `least` evaluations.
struct PhaseShare {
  long long evaluations = 0;
  double seconds = 0.0;
  long long least = 0;
};

// Whether the run takes its decisions from its evaluation budget.
inline bool counted_pace() {
  return timed_counts.pace == Pace::counted;
}

// The run's CPU time limit T in seconds (a timed run's only).
double run_time_limit();

// The CPU seconds a timed run has spent; 0 for the others.
double run_seconds_spent();

// Begins a phase of `share` from the current count, within the run's budget: every stage called
// until the next phase stops at its end (settings.phase_end). Returns the place of its count,
// for end_share_phase.
std::size_t begin_share_phase(const PhaseShare& share);

// Ends the phase begun at `place`: a timed run keeps the count at which it ended (the budget's
// when the run's end came first).
void end_share_phase(std::size_t place);

// A count that ends a stage of phases at `seconds` of the run's CPU time: a timed run's `end`
// becomes the count of the first evaluation after it (and the current phase ends there too), a
// recounted run's is the count kept. Returns the place of the count, for end_timed_stage.
std::size_t begin_timed_stage(double seconds, int& end);

// Ends the stage begun at `place`, whose end is `end`: a timed run keeps it.
void end_timed_stage(std::size_t place, int end);

// The share of a timed run's CPU time over which an estimate of its budget may be taken again,
// and the most estimates it takes (which bounds its record).
inline constexpr double budget_estimate_share = 0.01;
inline constexpr std::size_t most_budget_estimates = 100;

// Whether a timed run is still within the budget_estimate_share of its CPU time and has taken
// fewer than most_budget_estimates; whether a recounted run has estimates kept still to take.
bool estimates_budget_again();

// An estimate of the evaluations the run will spend: the count so far times the run's CPU time
// limit over the CPU time spent so far, within the count and the run's budget; kept by a timed
// run, the count kept for a recounted one.
int estimated_budget();

}  // namespace karvo

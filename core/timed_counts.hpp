#pragma once

#include <cstddef>
#include <vector>

#include "core/process_state.hpp"

// The counts at which a timed run took the decisions that a counted run takes from its budget
// ahead of time (the end of a phase, an estimate of the budget), kept in its record so that the
// run carried out again by its counts takes each of them at the same count.

namespace karvo {

// How the current run takes those decisions.
enum class Pace {
  counted,    // from its evaluation budget, as it always has
  timed,      // from its CPU time, each count kept
  recounted,  // from the counts a timed run kept, in the order it kept them
};

struct TimedCounts {
  Pace pace = Pace::counted;
  std::vector<int> counts;
  std::size_t next = 0;  // recounted: the next count to take
};

extern ProcessWide<TimedCounts> timed_counts;

// Opens the next decision: in a timed run a place for its count (filled by keep_timed_count),
// in a recounted run the count kept, or the largest int when none is left (the timed run ended
// before it took it). Returns the place's index in timed_counts.counts, and the count through
// `count` when recounted.
std::size_t open_timed_count(int& count);

// Keeps `count` at the place `index` of a timed run's decision.
void keep_timed_count(std::size_t index, int count);

}  // namespace karvo

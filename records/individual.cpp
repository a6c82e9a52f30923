/*
 * Copies and resets schedules by their leading entries alone, with both lengths read from the
 * global settings at each call; entries past them keep whatever they held.
 */
#include "records/individual.hpp"

#include <algorithm>

#include "core/settings.hpp"

namespace karvo {

Individual& Individual::operator=(const Individual& source) {
  if (this != &source) {
    copy_sequence(source, *this);
    // Needed beside copy_sequence, which leaves the destination's objectives as they were.
    std::copy_n(source.objectives.begin(), settings.preset.objective_count, objectives.begin());
  }
  return *this;
}

void Individual::clear() {
  std::fill_n(sequence.begin(), settings.job_count, 0);
  std::fill_n(objectives.begin(), settings.preset.objective_count, 0);
}

void copy_sequence(const Individual& source, Individual& destination) {
  std::copy_n(source.sequence.begin(), settings.job_count, destination.sequence.begin());
}

}  // namespace karvo

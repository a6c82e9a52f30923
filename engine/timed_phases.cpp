/*
 * Turns shares of a run into the ends its stages obey. A timed run sets a CPU-time mark and stores
 * the count at which the phase or stage ended; a recounted run takes the stored counts back
 * instead of setting marks. Each begin opens a place that its end fills, so both runs must make
 * the same calls in the same order.
 */
#include "engine/timed_phases.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/cpu_time_limit.hpp"
#include "core/settings.hpp"
#include "core/timed_counts.hpp"
#include "engine/evaluation_road.hpp"

namespace karvo {

namespace {

int within_budget(long long count) {
  // The cap is applied before the cast, so a count past the int range becomes the budget instead
  // of overflowing; a negative budget counts as 0.
  return static_cast<int>(
      std::min<long long>(count, std::max(settings.preset.evaluation_budget, 0)));
}

}  // namespace

double run_time_limit() {
  return cpu_time_limit.limit;
}

double run_seconds_spent() {
  return timed_counts.pace == Pace::timed ? run_cpu_seconds() : 0.0;
}

std::size_t begin_share_phase(const PhaseShare& share) {
  if (counted_pace()) {
    begin_phase(share.evaluations);
    return 0;
  }
  int kept = std::numeric_limits<int>::max();
  const std::size_t place = open_timed_count(kept);
  const long long count = settings.evaluation_count;
  if (timed_counts.pace == Pace::recounted) {
    settings.phase_end = within_budget(kept);
    return place;
  }
  // The phase starts open to the whole budget, and the mark is what shortens it. After 1000
  // evaluations, a least of 50 puts the mark's lowest count at 1050.
  settings.phase_end = within_budget(std::numeric_limits<int>::max());
  set_time_mark(MarkSlot::phase,
                {run_cpu_seconds() + share.seconds, within_budget(count + share.least), nullptr});
  return place;
}

void end_share_phase(std::size_t place) {
  if (timed_counts.pace != Pace::timed) return;
  set_time_mark(MarkSlot::phase, {});
  keep_timed_count(place, settings.phase_end);
}

std::size_t begin_timed_stage(double seconds, int& end) {
  int kept = std::numeric_limits<int>::max();
  const std::size_t place = open_timed_count(kept);
  if (timed_counts.pace == Pace::recounted) {
    end = kept;
    return place;
  }
  end = std::numeric_limits<int>::max();
  // The mark holds the address of the caller's variable, which must stay alive until
  // end_timed_stage clears it. Here seconds is a point on the run's clock, not a length from now
  // as in begin_share_phase.
  set_time_mark(MarkSlot::stage, {seconds, 0, &end});
  return place;
}

void end_timed_stage(std::size_t place, int end) {
  if (timed_counts.pace != Pace::timed) return;
  set_time_mark(MarkSlot::stage, {});
  keep_timed_count(place, end);
}

bool estimates_budget_again() {
  if (timed_counts.pace == Pace::recounted) return timed_counts.next < timed_counts.counts.size();
  return timed_counts.counts.size() < most_budget_estimates &&
         run_cpu_seconds() < budget_estimate_share * run_time_limit();
}

int estimated_budget() {
  int kept = std::numeric_limits<int>::max();
  const std::size_t place = open_timed_count(kept);
  if (timed_counts.pace == Pace::recounted) return kept;
  const double spent = std::max(run_cpu_seconds(), 1e-6);
  // 1000 evaluations in 0.5 s of a 60 s limit give 120000. The floor on the time spent avoids a
  // division by zero.
  const double estimate =
      std::round(static_cast<double>(settings.evaluation_count) * run_time_limit() / spent);
  const int budget = settings.preset.evaluation_budget;
  const int estimated = static_cast<int>(
      std::min<double>(std::max<double>(estimate, settings.evaluation_count), budget));
  keep_timed_count(place, estimated);
  return estimated;
}

}  // namespace karvo

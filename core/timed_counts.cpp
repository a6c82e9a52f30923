/*
 * Hands out and fills the places of a run's timed decisions, kept in one shared record.
 */
#include "core/timed_counts.hpp"

#include <limits>

namespace karvo {

ProcessWide<TimedCounts> timed_counts;

std::size_t open_timed_count(int& count) {
  TimedCounts& t = timed_counts;
  if (t.pace == Pace::recounted) {
    count = t.next < t.counts.size() ? t.counts[t.next] : std::numeric_limits<int>::max();
    // Advances past the end too, so every later call also gives the largest int.
    return t.next++;
  }
  t.counts.push_back(std::numeric_limits<int>::max());
  return t.counts.size() - 1;
}

void keep_timed_count(std::size_t index, int count) {
  if (timed_counts.pace == Pace::timed) timed_counts.counts[index] = count;
}

}  // namespace karvo

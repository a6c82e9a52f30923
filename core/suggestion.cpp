/*
 * Finds the candidate nearest to a mistyped word by filling a table of edit distances for each one
 * tried, and turns it into the end of a message. An empty result from closest_candidate tells
 * did_you_mean to add nothing.
 */
#include "core/suggestion.hpp"

#include <algorithm>
#include <vector>

namespace karvo {

namespace {

// The optimal string alignment distance: Levenshtein's edits and the swap of two neighbours.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  const std::size_t columns = b.size() + 1;
  // at(i, j) is the distance between the first i characters of a and the first j of b.
  std::vector<std::size_t> d((a.size() + 1) * columns);
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replaced = at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1);
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, replaced});
      // Turning "ab" into "ba" costs at(0, 0) + 1 = 1 here, where replacements alone give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
      }
    }
  }
  return at(a.size(), b.size());
}

std::size_t edits_allowed(std::string_view given) {
  return given.size() <= 4 ? 1 : given.size() <= 8 ? 2 : 3;
}

}  // namespace

std::string closest_candidate(std::string_view given, std::span<const std::string> candidates) {
  // Long inputs are not words anybody mistyped: no table of their size is built.
  if (given.empty() || given.size() > 256) return {};
  const std::string* closest = nullptr;
  // One above the allowance, so that the strict comparison below still accepts a distance equal to
  // it: four characters allow 1, and best starts at 2.
  std::size_t best = edits_allowed(given) + 1;
  for (const std::string& candidate : candidates) {
    if (candidate == given) return {};
    // The distance is at least the difference in length, so such a candidate cannot win and needs
    // no table.
    if (candidate.size() > given.size() + best) continue;
    const std::size_t distance = edit_distance(given, candidate);
    if (distance < best) {
      best = distance;
      closest = &candidate;
    }
  }
  return closest != nullptr ? *closest : std::string();
}

std::string did_you_mean(std::string_view given, std::span<const std::string> candidates) {
  const std::string closest = closest_candidate(given, candidates);
  return closest.empty() ? std::string() : "; did you mean '" + closest + "'?";
}

}  // namespace karvo

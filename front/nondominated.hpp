#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "front/objective_order.hpp"

// The non-dominated filter of a set of points in the plane, both objectives minimised.

namespace karvo {

// The items whose point (the item itself by default, or what `point_of` gives of it) no other
// item's point weakly dominates, each distinct point once: of equal points any one, of items
// that share a point the item met first. By rising first objective, and therefore falling
// second. O(n log n).
template <class Item, class Projection = std::identity>
std::vector<Item> nondominated(std::vector<Item> items, Projection point_of = {}) {
  // Equal points are alike, so the faster unstable sort serves them; items carry more.
  if constexpr (std::is_same_v<Projection, std::identity>) {
    sort_by_objectives(items);
  } else {
    stable_sort_by_objectives(items, point_of);
  }
  // After sorting, an item survives when it improves on the best second objective so far.
  std::vector<Item> kept;
  for (Item& item : items) {
    if (kept.empty() || second_objective(std::invoke(point_of, item)) <
                            second_objective(std::invoke(point_of, kept.back()))) {
      kept.push_back(std::move(item));
    }
  }
  return kept;
}

}  // namespace karvo

#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "front/front_point.hpp"

// The order in which fronts are read and drawn: by rising first objective, ties by rising second.

namespace karvo {

// Whether `a` comes before `b`: a smaller first objective, or an equal one and a smaller second.
struct ByObjectives {
  template <class Point>
  constexpr bool operator()(const Point& a, const Point& b) const {
    return first_objective(a) != first_objective(b) ? first_objective(a) < first_objective(b)
                                                    : second_objective(a) < second_objective(b);
  }
};

// The same order of items by the point `point_of` gives of each.
template <class Projection>
auto by_objectives_of(Projection point_of) {
  return [point_of](const auto& a, const auto& b) {
    return ByObjectives{}(std::invoke(point_of, a), std::invoke(point_of, b));
  };
}

// Sorts `items` in that order of their points (the items themselves by default). Items of equal
// points come in no particular order.
template <class Item, class Projection = std::identity>
void sort_by_objectives(std::vector<Item>& items, Projection point_of = {}) {
  std::sort(items.begin(), items.end(), by_objectives_of(point_of));
}

// The same, but items of equal points keep the order they had.
template <class Item, class Projection = std::identity>
void stable_sort_by_objectives(std::vector<Item>& items, Projection point_of = {}) {
  std::stable_sort(items.begin(), items.end(), by_objectives_of(point_of));
}

}  // namespace karvo

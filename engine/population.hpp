#pragma once

#include <memory>

#include "engine/subproblem.hpp"

// The subproblems of one run: 1000 slots allocated as one block whatever the population size.
// Slots 0 .. subproblem_count - 1 are live; the others stay as constructed. Destroying the
// population releases the block.
class Population {
 public:
  static constexpr int capacity = 1000;

  Population() : slots_(std::make_unique<Subproblem[]>(capacity)) {}

  Subproblem& operator[](int index) { return slots_[index]; }
  const Subproblem& operator[](int index) const { return slots_[index]; }

 private:
  std::unique_ptr<Subproblem[]> slots_;
};

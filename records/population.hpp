#pragma once

#include <memory>
#include <new>
#include <type_traits>

#include "records/subproblem.hpp"

namespace karvo {

// The subproblems of one run: 1000 slots allocated as one block whatever the population size.
// Slots 0 .. subproblem_count - 1 are live; the others are never read. A slot is constructed
// when it is first reached, together with every slot before it, so a run writes only the slots
// it uses and the rest of the block (3.8 MB of it with 150 subproblems) is never touched: the
// system does not even map it in. Destroying the population releases the block.
class Population {
 public:
  static constexpr int capacity = 1000;

  Population() : slots_(static_cast<Subproblem*>(::operator new(sizeof(Subproblem) * capacity))) {}

  Subproblem& operator[](int index) { return slot(index); }
  const Subproblem& operator[](int index) const { return slot(index); }

 private:
  // Nothing needs to run when the slots go: releasing the block is enough.
  static_assert(std::is_trivially_destructible_v<Subproblem>);
  struct Release {
    void operator()(Subproblem* slots) const { ::operator delete(slots); }
  };

  Subproblem& slot(int index) const {
    if (index >= constructed_) construct_through(index);
    return slots_.get()[index];
  }
  void construct_through(int index) const {
    for (; constructed_ <= index; ++constructed_) new (slots_.get() + constructed_) Subproblem;
  }

  std::unique_ptr<Subproblem, Release> slots_;
  mutable int constructed_ = 0;
};

}  // namespace karvo

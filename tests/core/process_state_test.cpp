/*
 * Checks that reset_process_state returns ProcessWide records, at namespace scope or static in a
 * function, to their initial values, and that such a state can be assigned from and copied to its
 * plain record.
 */
#include "core/process_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo {

namespace {

struct Counters {
  int runs = 1;
  std::vector<std::string> names{"start"};
};

ProcessWide<Counters> counters;

// A state defined as the static of a function registers when the function first runs.
Counters& counters_of_a_function() {
  static ProcessWide<Counters> state;
  return state;
}

TEST(ProcessState, ResetPutsEveryRecordBackToItsStart) {
  counters.runs = 7;
  counters.names.push_back("more");
  // This first call registers the state, so it happens before the reset that must reach it.
  counters_of_a_function().runs = 9;
  counters_of_a_function().names.clear();
  reset_process_state();
  EXPECT_EQ(counters.runs, 1);
  EXPECT_EQ(counters.names, std::vector<std::string>{"start"});
  EXPECT_EQ(counters_of_a_function().runs, 1);
  EXPECT_EQ(counters_of_a_function().names, std::vector<std::string>{"start"});
}

TEST(ProcessState, AStateTakesTheValuesOfItsRecord) {
  Counters other;
  other.runs = 3;
  counters = other;
  EXPECT_EQ(counters.runs, 3);
  const Counters copy = counters;
  EXPECT_EQ(copy.names, other.names);
  // Keeps the changed counters from leaking into later tests.
  reset_process_state();
}

}  // namespace

}  // namespace karvo

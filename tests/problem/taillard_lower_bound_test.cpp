/*
 * Generates an instance from each of the 120 entries of the Taillard table and checks that its
 * size and the lower bound computed for its makespan equal the values stored in the entry.
 */
#include <gtest/gtest.h>

#include "problem/lower_bound.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"

namespace karvo {
namespace {

TEST(TaillardInstances, EachGeneratedInstanceHasItsPublishedLowerBound) {
  ASSERT_EQ(taillard_table().size(), 120u);
  for (const TaillardEntry& entry : taillard_table()) {
    const FlowshopInstance instance = generate_taillard_instance(entry);
    ASSERT_EQ(instance.job_count, entry.jobs);
    ASSERT_EQ(instance.machine_count, entry.machines);
    EXPECT_EQ(makespan_lower_bound(instance), entry.lower_bound) << entry.name;
  }
}

}  // namespace
}  // namespace karvo

// The process-wide states of the run, from the settings to the engine's: one call puts them all
// back to their program-start values.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/diagnostics.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/neighbour_update.hpp"
#include "engine/reference_point.hpp"
#include "engine/snapshots.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/random_state.hpp"

namespace karvo {

namespace {

// Only the address matters: the test compares it with allocate_node_nothrow.
ArchiveNode* no_memory() {
  return nullptr;
}

// Each row pairs a change to one state with a check of its starting value. The check must fail
// after the change and hold after the reset, so a check that could not notice the change is caught
// too.
TEST(ProcessStates, OneCallPutsEveryStateOfARunBack) {
  const std::vector<std::int32_t> times{1, 2, 3, 4};
  const std::array<int, 2> counts{10, 20};
  struct State {
    const char* name;
    // A lambda without captures converts to a plain function pointer, so the sample data comes in
    // as arguments and each row ignores what it has no use for.
    void (*change)(const std::vector<std::int32_t>&, std::span<const int>);
    bool (*at_start)();
  };
  const State states[] = {
      {"settings", [](auto&, auto) { settings.evaluation_count = 7; },
       [] { return settings.evaluation_count == 0 && settings.job_count == 0; }},
      {"random_state", [](auto&, auto) { random_state.rand15_state = 99; },
       [] { return random_state.rand15_state == 1 && random_state.seed == 3133; }},
      {"diagnostics", [](auto&, auto) { diagnostics.problem_count = 3; },
       [] { return diagnostics.problem_count == 0; }},
      {"problem_data", [](auto& t, auto) { problem_data.processing_times = t; },
       [] { return problem_data.processing_times.empty(); }},
      {"completion_times", [](auto&, auto) { completion_times.entries.assign(8, 5); },
       [] { return completion_times.entries.empty(); }},
      {"node_source", [](auto&, auto) { node_source.allocate = no_memory; },
       [] { return node_source.allocate == allocate_node_nothrow; }},
      {"reference_point", [](auto&, auto) { reference_point.components[0] = 5; },
       [] { return reference_point.components[0] == 0; }},
      {"snapshot_recorder", [](auto&, auto c) { start_snapshots(c); },
       [] { return snapshot_recorder.counts.empty() && snapshot_recorder.next_count == INT_MAX; }},
      {"neighbour_update_memo", [](auto&, auto) { neighbour_update_memo.epoch = 4; },
       [] { return neighbour_update_memo.epoch == 0; }},
  };
  // Every state is changed before the single reset, so one call has to restore them all. EXPECT
  // rather than ASSERT keeps a failed check from leaving the test before the reset, which would
  // carry changes such as the failing allocator into later tests.
  for (const State& state : states) {
    state.change(times, counts);
    EXPECT_FALSE(state.at_start()) << state.name;
  }
  reset_process_state();
  for (const State& state : states) EXPECT_TRUE(state.at_start()) << state.name;
}

}  // namespace

}  // namespace karvo

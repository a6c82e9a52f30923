#pragma once

#include "archive/nondominated_archive.hpp"
#include "core/diagnostics.hpp"
#include "core/settings.hpp"
#include "engine/reference_point.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/random_state.hpp"

namespace karvo {

// Puts every process-wide record back to its program-start state, so that a test starts as a
// fresh process would.
inline void reset_process_state() {
  settings = Settings{};
  random_state = RandomState{};
  diagnostics = Diagnostics{};
  reference_point = ReferencePoint{};
  problem_data = ProblemData{};
  completion_times = CompletionTimes{};
  node_allocator = allocate_node_nothrow;
}

}  // namespace karvo

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/diagnostics.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"

namespace karvo {

using ValuePair = std::pair<std::int32_t, std::int32_t>;

// Starts from the program-start state with three jobs and two objectives.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_process_state();
    settings.job_count = 3;
    settings.preset.objective_count = 2;
  }
  void TearDown() override { node_source.allocate = allocate_node_nothrow; }
};

// A schedule with two objectives; `tag` marks its sequence so copies can be told apart.
inline std::unique_ptr<Individual> schedule(ValuePair objectives, std::int32_t tag = 0) {
  auto x = std::make_unique<Individual>();
  x->sequence[0] = tag;
  x->sequence[1] = 1;
  x->sequence[2] = 2;
  x->objectives[0] = objectives.first;
  x->objectives[1] = objectives.second;
  return x;
}

// Offers the schedules in the order given; the last one offered ends up first in the archive.
inline void offer_all(NondominatedArchive& archive, const std::vector<ValuePair>& offers) {
  for (const ValuePair& objectives : offers) update_archive(*schedule(objectives), archive);
}

// The members' objectives in list order, from first() along next.
inline std::vector<ValuePair> members(const NondominatedArchive& archive) {
  std::vector<ValuePair> found;
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    found.emplace_back(node->member.objectives[0], node->member.objectives[1]);
  }
  return found;
}

}  // namespace karvo

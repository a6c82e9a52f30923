// The largest objectives that the archive keeps between changes, against a walk over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "archive/nondominated_archive.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"

namespace karvo {

namespace {

Objectives walked_largest(const NondominatedArchive& archive) {
  Objectives largest{};
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    for (int k = 0; k < max_objective_count; ++k) {
      largest[k] = std::max(largest[k], node->member.objectives[k]);
    }
  }
  return largest;
}

TEST(ArchiveLargestObjectives, FollowEveryKindOfChangeOfTheArchive) {
  reset_process_state();
  settings.job_count = 4;
  std::mt19937 generator(99);
  std::uniform_int_distribution<int> objective(0, 200);
  std::uniform_int_distribution<int> action(0, 19);
  for (const int m : {2, 3}) {
    settings.preset.objective_count = m;
    NondominatedArchive archive;
    EXPECT_EQ(archive.largest_objectives(), Objectives{});
    Individual candidate;
    for (int step = 0; step < 20000; ++step) {
      for (int k = 0; k < m; ++k) candidate.objectives[k] = objective(generator);
      const int what = action(generator);
      if (what == 0) {
        archive.clear();
      } else if (what == 1 && archive.count > 0) {
        // Remove the head, the tail or a middle member directly.
        ArchiveNode* node = archive.head;
        for (int hop = step % 3; hop > 0 && node->next != nullptr; --hop) node = node->next;
        archive.remove(step % 5 == 0 ? archive.tail : node);
      } else if (what == 2) {
        archive.insert_front(candidate);  // no dominance test
      } else {
        update_archive(candidate, archive);
      }
      // Asked after some changes only, so that several changes pile up between two reads.
      if (step % 3 == 0) {
        ASSERT_EQ(archive.largest_objectives(), walked_largest(archive)) << "step " << step;
      }
    }
  }
}

}  // namespace

}  // namespace karvo

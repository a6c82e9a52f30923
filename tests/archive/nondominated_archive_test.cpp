/*
 * Drives a NondominatedArchive through offers, direct removals, clearing and failed allocations,
 * and checks what its doubly linked list holds afterwards. Smaller objectives win, and a candidate
 * enters at the head unless a member equals or dominates it, so expected lists read newest first,
 * the reverse of the offers. The fixture sets three jobs and two objectives before each test and
 * gives node_source its usual allocator back afterwards. members() follows only next, so
 * expect_well_linked checks prev, tail and count as well.
 */
#include "archive/nondominated_archive.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/archive/archive_test_support.hpp"

namespace karvo {

namespace {

using Archive = ArchiveTest;

// Text for failure messages; each pair ends in a space, so the caller's "expected" can follow
// directly.
std::string describe(const std::vector<ValuePair>& pairs) {
  std::ostringstream out;
  for (const auto& [f0, f1] : pairs) out << "(" << f0 << ", " << f1 << ") ";
  return out.str();
}

// Checks the links of the list against its count: head and tail ends, prev mirroring next.
void expect_well_linked(const NondominatedArchive& archive) {
  if (archive.count == 0) {
    EXPECT_EQ(archive.head, nullptr);
    EXPECT_EQ(archive.tail, nullptr);
    return;
  }
  // Returns from this helper when head is null, since the next line reads through it; the calling
  // test still goes on.
  ASSERT_NE(archive.head, nullptr);
  EXPECT_EQ(archive.head->prev, nullptr);
  EXPECT_EQ(archive.tail->next, nullptr);
  int reached = 0;
  // Starts as null, so the first pass also demands that the first node has no predecessor.
  const ArchiveNode* last = nullptr;
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    EXPECT_EQ(node->prev, last);
    last = node;
    ++reached;
  }
  EXPECT_EQ(last, archive.tail);
  EXPECT_EQ(reached, archive.count);
}

TEST_F(Archive, UpdateKeepsTheMutuallyNondominatedOffersNewestFirst) {
  // Five members on a staircase, offered so that the list (newest first) reads
  // (8,3) (2,9) (6,5) (10,1) (4,7).
  const std::vector<ValuePair> staircase{{4, 7}, {10, 1}, {6, 5}, {2, 9}, {8, 3}};
  // `members` is in the order offered, `expected` in list order, so the two run in opposite
  // directions.
  struct Case {
    const char* label;
    std::vector<ValuePair> members;
    ValuePair candidate;
    std::vector<ValuePair> expected;
  };
  // Taking (3, 2) against the staircase: (8,3), (6,5) and (4,7) are worse in both objectives and
  // go, while (2,9) is better in the first and (10,1) in the second, so both stay behind the new
  // head.
  const Case cases[] = {
      {"first candidate of an empty archive", {}, {5, 5}, {{5, 5}}},
      {"equal objective vector rejected",
       staircase,
       {6, 5},
       {{8, 3}, {2, 9}, {6, 5}, {10, 1}, {4, 7}}},
      {"dominated candidate rejected, nothing removed",
       staircase,
       {7, 6},
       {{8, 3}, {2, 9}, {6, 5}, {10, 1}, {4, 7}}},
      {"candidate equal in one objective and worse in the other rejected",
       staircase,
       {2, 10},
       {{8, 3}, {2, 9}, {6, 5}, {10, 1}, {4, 7}}},
      {"non-dominated candidate becomes head, tail unchanged",
       staircase,
       {5, 6},
       {{5, 6}, {8, 3}, {2, 9}, {6, 5}, {10, 1}, {4, 7}}},
      {"candidate dominating head, a middle member and the tail",
       staircase,
       {3, 2},
       {{3, 2}, {2, 9}, {10, 1}}},
      {"candidate better in one objective and equal in the other removes the member",
       staircase,
       {9, 1},
       {{9, 1}, {8, 3}, {2, 9}, {6, 5}, {4, 7}}},
      {"candidate dominating every member", staircase, {1, 1}, {{1, 1}}},
      {"candidate dominating the only member", {{5, 5}}, {5, 4}, {{5, 4}}},
  };
  for (const Case& c : cases) {
    NondominatedArchive archive;
    offer_all(archive, c.members);
    // Holds only if no starting member pushed out or blocked another, which the expected lists
    // rely on.
    ASSERT_EQ(archive.count, static_cast<int>(c.members.size())) << c.label;
    const ArchiveNode* old_tail = archive.tail;

    update_archive(*schedule(c.candidate, 7), archive);

    EXPECT_EQ(members(archive), c.expected)
        << c.label << ": got " << describe(members(archive)) << "expected " << describe(c.expected);
    EXPECT_EQ(archive.count, static_cast<int>(c.expected.size())) << c.label;
    expect_well_linked(archive);
    // The first offer sits at the tail. Where it is still last after the update, it must be the
    // same node, not an equal copy. The emptiness test comes first because front() needs an
    // element.
    if (!c.members.empty() && members(archive).back() == c.members.front()) {
      EXPECT_EQ(archive.tail, old_tail) << c.label << ": tail node replaced";
    }
  }
}

// The two offers differ only in their tags, 1 and 2, so the tag still stored tells which schedule
// was kept.
TEST_F(Archive, RejectedEqualCandidateLeavesTheStoredScheduleInPlace) {
  NondominatedArchive archive;
  update_archive(*schedule({6, 5}, 1), archive);
  const ArchiveNode* stored = archive.head;
  update_archive(*schedule({6, 5}, 2), archive);
  EXPECT_EQ(archive.count, 1);
  EXPECT_EQ(archive.head, stored);
  EXPECT_EQ(archive.head->member.sequence[0], 1);
}

TEST_F(Archive, FirstCandidateIsHeadAndTail) {
  NondominatedArchive archive;
  update_archive(*schedule({5, 5}), archive);
  EXPECT_EQ(archive.count, 1);
  ASSERT_NE(archive.head, nullptr);
  EXPECT_EQ(archive.head, archive.tail);
  EXPECT_EQ(archive.first(), archive.head);
  EXPECT_EQ(archive.head->prev, nullptr);
  EXPECT_EQ(archive.head->next, nullptr);
}

TEST_F(Archive, MemberIsTheArchivesOwnCopyOfTheUsedEntries) {
  NondominatedArchive archive;
  auto candidate = schedule({12, 4}, 2);
  candidate->sequence[3] = 99;    // beyond job_count 3
  candidate->objectives[2] = 99;  // beyond objective_count 2
  update_archive(*candidate, archive);
  // Changed after the offer: a member that shared storage with the candidate would now show 0 and
  // 1 instead of 2 and 12.
  candidate->sequence[0] = 0;
  candidate->objectives[0] = 1;

  ASSERT_EQ(archive.count, 1);
  const Individual& member = archive.first()->member;
  EXPECT_EQ(member.sequence[0], 2);
  EXPECT_EQ(member.sequence[1], 1);
  EXPECT_EQ(member.sequence[2], 2);
  // Entries past the counts in settings are not taken over: the member has 0 here and in its third
  // objective, not the candidate's 99.
  EXPECT_EQ(member.sequence[3], 0);
  EXPECT_EQ(member.objectives, (Objectives{12, 4, 0, 0}));
}

TEST_F(Archive, ClearEmptiesTheArchiveForAnEmptyTraversal) {
  NondominatedArchive archive;
  offer_all(archive, {{4, 7}, {10, 1}, {6, 5}});
  ASSERT_EQ(archive.count, 3);
  archive.clear();
  EXPECT_EQ(archive.first(), nullptr);
  EXPECT_EQ(archive.count, 0);
  EXPECT_EQ(archive.head, nullptr);
  EXPECT_EQ(archive.tail, nullptr);
  EXPECT_TRUE(members(archive).empty());

  archive.clear();  // clearing an empty archive changes nothing
  EXPECT_EQ(archive.count, 0);
  update_archive(*schedule({9, 9}), archive);  // and it takes members again
  EXPECT_EQ(members(archive), (std::vector<ValuePair>{{9, 9}}));
  expect_well_linked(archive);
}

TEST_F(Archive, RemoveIgnoresNull) {
  NondominatedArchive archive;
  archive.remove(nullptr);
  EXPECT_EQ(archive.count, 0);
  offer_all(archive, {{4, 7}, {10, 1}});
  archive.remove(nullptr);
  EXPECT_EQ(members(archive), (std::vector<ValuePair>{{10, 1}, {4, 7}}));
  expect_well_linked(archive);
}

TEST_F(Archive, RemoveUnlinksHeadMiddleTailAndOnlyMember) {
  NondominatedArchive archive;
  offer_all(archive, {{10, 1}, {8, 3}, {6, 5}, {4, 7}});  // list (4,7) (6,5) (8,3) (10,1)
  archive.remove(archive.head->next);
  EXPECT_EQ(members(archive), (std::vector<ValuePair>{{4, 7}, {8, 3}, {10, 1}}));
  expect_well_linked(archive);
  archive.remove(archive.head);
  EXPECT_EQ(members(archive), (std::vector<ValuePair>{{8, 3}, {10, 1}}));
  expect_well_linked(archive);
  // Two members are left at this point, so removing the tail leaves one node that is head and tail
  // at once, the last case to remove.
  archive.remove(archive.tail);
  EXPECT_EQ(members(archive), (std::vector<ValuePair>{{8, 3}}));
  expect_well_linked(archive);
  archive.remove(archive.head);
  EXPECT_EQ(archive.count, 0);
  expect_well_linked(archive);
}

// Takes the place of the node allocator to imitate exhausted memory.
ArchiveNode* no_memory() {
  return nullptr;
}

TEST_F(Archive, FailedNodeAllocationIsReportedAndStoresNothing) {
  NondominatedArchive archive;
  offer_all(archive, {{4, 7}, {10, 1}});
  // Set only after the starting members are in, as they need real nodes; TearDown undoes it even
  // when an assertion ends the test early.
  node_source.allocate = no_memory;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(archive.insert_front(*schedule({6, 5})));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "New node memory allocation failed.\n");
  EXPECT_EQ(members(archive), (std::vector<ValuePair>{{10, 1}, {4, 7}}));
  expect_well_linked(archive);
  EXPECT_EQ(diagnostics.problem_count, 1);
}

// Dominated members are removed before the new node is allocated, so a failure at that point
// leaves the archive smaller: three members become two, and the candidate is not among them.
TEST_F(Archive, FailedNodeAllocationKeepsTheRemovalsOfTheSameOffer) {
  NondominatedArchive archive;
  offer_all(archive, {{4, 7}, {10, 1}, {6, 5}});
  node_source.allocate = no_memory;
  testing::internal::CaptureStderr();
  update_archive(*schedule({5, 4}), archive);  // dominates (6,5) only
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "New node memory allocation failed.\n");
  EXPECT_EQ(members(archive), (std::vector<ValuePair>{{10, 1}, {4, 7}}));
  expect_well_linked(archive);
  EXPECT_EQ(diagnostics.problem_count, 1);

  // With memory back, the same candidate enters at the head; (6,5) is already gone, so nothing
  // more is removed.
  node_source.allocate = allocate_node_nothrow;
  update_archive(*schedule({5, 4}), archive);
  EXPECT_EQ(members(archive), (std::vector<ValuePair>{{5, 4}, {10, 1}, {4, 7}}));
}

// On the first objective alone, (5,0) equals (5,1) and is rejected, then (4,9) replaces (5,1).
// Were the second compared too, (5,0) would replace (5,1) and (4,9) would join it, giving two
// members.
TEST_F(Archive, ComparesOnlyTheUsedObjectives) {
  settings.preset.objective_count = 1;
  NondominatedArchive archive;
  offer_all(archive, {{5, 1}, {5, 0}, {4, 9}});
  ASSERT_EQ(archive.count, 1);
  EXPECT_EQ(archive.first()->member.objectives[0], 4);
}

}  // namespace

}  // namespace karvo

#pragma once

#include "core/process_state.hpp"
#include "records/individual.hpp"

namespace karvo {

// One member of the archive, holding the archive's own copy of a schedule.
struct ArchiveNode {
  ArchiveNode* prev = nullptr;  // neighbour toward head
  ArchiveNode* next = nullptr;  // neighbour toward tail
  Individual member;
  bool explored = false;  // whether a Pareto local search has searched the member's neighbours
};

// Allocates one node, or returns null when there is no memory.
using NodeAllocator = ArchiveNode* (*)();
ArchiveNode* allocate_node_nothrow();

// Where the archive gets its nodes: a test may replace `allocate` to make an allocation fail.
struct NodeSource {
  NodeAllocator allocate = allocate_node_nothrow;
};
extern ProcessWide<NodeSource> node_source;

// The mutually non-dominated schedules of one run, newest member first. The archive owns its
// nodes and releases them in clear() and on destruction.
class NondominatedArchive {
 public:
  NondominatedArchive() = default;
  NondominatedArchive(const NondominatedArchive&) = delete;
  NondominatedArchive& operator=(const NondominatedArchive&) = delete;
  ~NondominatedArchive() { clear(); }

  // Start of a traversal along `next`; null when the archive is empty.
  const ArchiveNode* first() const { return head; }
  ArchiveNode* first() { return head; }

  // Stores a copy of `candidate` as the new head, with no dominance test. When no node can be
  // allocated it writes "New node memory allocation failed." on standard error and returns
  // false, leaving the archive as it was.
  bool insert_front(const Individual& candidate);

  // Unlinks and releases a member node; null is ignored.
  void remove(ArchiveNode* node);

  // Releases every node and empties the archive.
  void clear();

  // The largest value of each objective slot over the members, counting from 0 (all 0 for an
  // empty archive). Kept from one call to the next while the archive changes only through
  // insert_front, remove and clear, so that the neighbour update does not walk the list every
  // time; a walk recomputes it after a removal or when head and count are not those it was
  // taken at.
  const Objectives& largest_objectives() const;

  int count = 0;
  ArchiveNode* head = nullptr;
  ArchiveNode* tail = nullptr;

 private:
  mutable Objectives largest_{};
  mutable bool largest_known_ = true;
  mutable const ArchiveNode* largest_head_ = nullptr;
  mutable int largest_count_ = 0;
};

// Offers a newly evaluated schedule: rejected when a member weakly dominates it (equal
// objectives included); otherwise it removes every member it dominates and enters as head.
void update_archive(const Individual& candidate, NondominatedArchive& archive);

}  // namespace karvo

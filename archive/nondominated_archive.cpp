/*
 * Keeps schedules in a doubly linked list and drops those that a newly offered one dominates.
 * update_archive walks the list once and inserts the candidate only if the walk reaches the end. A
 * cache of the largest objective values follows the list: insert_front extends it, remove
 * invalidates it, clear zeroes it, and largest_objectives rebuilds it when it no longer matches.
 */
#include "archive/nondominated_archive.hpp"

#include <algorithm>
#include <iostream>
#include <new>

#include "core/diagnostics.hpp"

namespace karvo {

ArchiveNode* allocate_node_nothrow() {
  return new (std::nothrow) ArchiveNode;
}

ProcessWide<NodeSource> node_source;

bool NondominatedArchive::insert_front(const Individual& candidate) {
  ArchiveNode* node = node_source.allocate();
  if (node == nullptr) {
    std::cerr << "New node memory allocation failed." << std::endl;
    ++diagnostics.problem_count;
    return false;
  }
  if (head != nullptr) {
    node->next = head;
    head->prev = node;
    head = node;
  } else {
    head = node;
    tail = node;
  }
  ++count;
  node->member = candidate;
  // node->next is the head from before this insertion, so the cache is extended only if it
  // described exactly that list; first slots {50, 7} and a member with {48, 9} give {50, 9}.
  if (largest_known_ && largest_head_ == node->next && largest_count_ == count - 1) {
    for (int k = 0; k < max_objective_count; ++k) {
      largest_[k] = std::max(largest_[k], node->member.objectives[k]);
    }
    largest_head_ = head;
    largest_count_ = count;
  } else {
    largest_known_ = false;
  }
  return true;
}

void NondominatedArchive::remove(ArchiveNode* node) {
  if (node == nullptr) return;
  // A sole member is head and tail at once, so the head branch below would dereference a null
  // next.
  if (count == 1) {
    clear();
    return;
  }
  if (node == head) {
    head = node->next;
    head->prev = nullptr;
  } else if (node == tail) {
    tail = node->prev;
    tail->next = nullptr;
  } else {
    node->next->prev = node->prev;
    node->prev->next = node->next;
  }
  delete node;
  --count;
  // The removed member may have held a maximum, which only a walk over the rest can replace.
  largest_known_ = false;
}

void NondominatedArchive::clear() {
  while (head != nullptr) {
    ArchiveNode* following = head->next;
    delete head;
    head = following;
  }
  head = nullptr;
  tail = nullptr;
  count = 0;
  largest_ = {};
  largest_known_ = true;
  largest_head_ = nullptr;
  largest_count_ = 0;
}

const Objectives& NondominatedArchive::largest_objectives() const {
  if (!largest_known_ || largest_head_ != head || largest_count_ != count) {
    largest_ = {};
    for (const ArchiveNode* node = head; node != nullptr; node = node->next) {
      for (int k = 0; k < max_objective_count; ++k) {
        largest_[k] = std::max(largest_[k], node->member.objectives[k]);
      }
    }
    largest_known_ = true;
    largest_head_ = head;
    largest_count_ = count;
  }
  return largest_;
}

namespace {

// update_archive for m objectives. Called with m a constant for the usual count, so that the
// comparisons of the walk are unrolled and the count is not read again after every removal.
inline void update_archive_for(const Individual& candidate, NondominatedArchive& archive, int m) {
  ArchiveNode* node = archive.first();
  while (node != nullptr) {
    // While the members are mutually non-dominated, this return cannot follow a removal: a member
    // dominating the candidate would also dominate the one removed.
    if (weakly_dominates(node->member, candidate, m)) return;
    // Read before remove, which deletes node.
    ArchiveNode* following = node->next;
    if (weakly_dominates(candidate, node->member, m)) archive.remove(node);
    node = following;
  }
  archive.insert_front(candidate);
}

}  // namespace

void update_archive(const Individual& candidate, NondominatedArchive& archive) {
  if (settings.preset.objective_count == 2) {
    update_archive_for(candidate, archive, 2);
  } else {
    update_archive_for(candidate, archive, settings.preset.objective_count);
  }
}

}  // namespace karvo

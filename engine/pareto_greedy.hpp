#pragma once

#include <cstdint>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "engine/greedy_insertion.hpp"

namespace karvo {

// The constants of the restarted iterated Pareto greedy that the plan does not set.
struct ParetoGreedyConstants {
  int width = 10;          // partial sequences a Pareto reconstruction keeps at each step
  int restart_after = 20;  // iterations without a new member of the working set
};

inline constexpr ParetoGreedyConstants pareto_greedy_constants{};

// A sequence of the Pareto reconstruction with the objectives of its jobs.
struct PartialSchedule {
  std::vector<std::int32_t> jobs;
  Objectives objectives{};
};

// The Pareto reconstruction: `jobs` inserted one by one, in order, into every sequence of
// `partials` at every position (best_insertion, one evaluation each, complete sequences
// offered to the reference point and the archive), the sequences kept after each job being the
// non-dominated ones among those made (equal objectives: the first made), at most `width` of
// them (when more, the ones at positions round(i (count - 1) / (width - 1)) of their order by
// objective 0, both ends among them). `complete` receives the last job's kept sequences, those
// of all the instance's jobs; when the budget ends before, it holds what was made of them
// (nothing when it ended before the last job). A complete sequence no member of `also` (when
// given) weakly dominates is offered to it too.
void pareto_reconstruct(std::vector<PartialSchedule> partials,
                        const std::vector<std::int32_t>& jobs, int width, InsertionScratch& scratch,
                        NondominatedArchive& archive, NondominatedArchive* also,
                        std::vector<PartialSchedule>& complete);

// The restarted iterated Pareto greedy (Minella, Ruiz and Ciavotta 2011), on the run prepared
// by start_run; every complete schedule it evaluates is offered to `archive`, the run's front,
// and to its working set W, a non-dominated set of its own:
//  1. W = the archive after the constructions of objective 0 and of objective 1
//     (construct_objective, each under the bounded judge of its end, the last step's positions
//     offered).
//  2. Each iteration while the budget lasts: the member of W of the largest crowding distance
//     divided by 1 + the times it was selected (crowding_selection), its destruction (the
//     plan's destruction jobs, destroy), the Pareto reconstruction of the removed jobs, then
//     the insertion neighbours (offer_insertion_neighbours) of one of its complete sequences,
//     drawn with draw_index.
//  3. After restart_after iterations in a row in which nothing entered W, W is emptied and
//     refilled by the Pareto reconstruction of a random order (randomize_sequence).
// Returns the number of iterations begun.
int run_restarted_pareto_greedy(NondominatedArchive& archive);

}  // namespace karvo

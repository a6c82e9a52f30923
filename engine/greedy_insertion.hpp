#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/schedule_judge.hpp"
#include "problem/insertion_evaluation.hpp"
#include "records/individual.hpp"

namespace karvo {

// The scratch of the insertion moves, owned by their caller and reused from move to move.
struct InsertionScratch {
  InsertionWorkspace insertion;
  std::vector<std::int32_t> makespans;  // per position
  // Per position, of objectives 0 and 1 of the pair when they are not the makespan.
  std::array<std::vector<std::int32_t>, 2> values;
  std::vector<Objectives> objectives;   // per position evaluated
  std::vector<std::int32_t> partial;    // the sequence a move inserts into
  std::vector<std::int32_t> jobs;       // the jobs a construction inserts, in order
  std::vector<std::int32_t> reference;  // the job order of a local search
  std::vector<std::int32_t> kept;       // a destroyed schedule's jobs left, in order
  std::vector<std::int32_t> removed;    // and those it removed, in the order removed
  Individual candidate;                 // the schedule of one position, as offered
};

// The best evaluated position of one insertion.
struct InsertionChoice {
  int position = -1;  // -1 when no position could be evaluated
  Objectives objectives{};
  Score score{};
};

// Evaluates `job` inserted into the first k jobs of `partial` at the positions 0 .. k in
// increasing order, but for `skip` (-1 for none), while the budget lasts; each position is one
// evaluation. The objectives of the pair come from the accelerated insertion: the makespan
// always, and every other one when the sequence is `complete` (every job of the instance) or the
// judge reads it (0 otherwise, never looked at). A complete
// sequence is offered to the reference point and the archive; a partial one is only counted.
// The judge is then refreshed (for complete sequences) and the first position of the smallest
// score among those evaluated is returned.
InsertionChoice best_insertion(InsertionScratch& scratch, const std::int32_t* partial, int k,
                               std::int32_t job, int skip, bool complete, ScheduleJudge& judge,
                               NondominatedArchive& archive, EvaluationPurpose purpose);

// Inserts `jobs`, in order, into `partial`, each at its best position by the judge
// (best_insertion), until the sequence holds all job_count jobs. True when it does: `result`
// then holds the complete schedule and its objectives. When the budget ends during the last
// insertion, the result is the best of the positions evaluated; when it ends before, no
// complete schedule exists and the result is false (nothing of the partial steps was offered).
bool reconstruct(InsertionScratch& scratch, std::vector<std::int32_t>& partial,
                 const std::vector<std::int32_t>& jobs, ScheduleJudge& judge,
                 NondominatedArchive& archive, Individual& result, EvaluationPurpose purpose);

// The jobs a destruction move removes from n jobs: d, but at most n - 1, so that at least one
// job stays.
int destruction_count(int d, int n);

// Copies the schedule's sequence into `partial` and removes destruction_count(d, job_count) jobs
// from it, each at the position draw_index(jobs left) of the sequence left; `removed` receives
// them in the order drawn.
void destroy(const Individual& schedule, int d, std::vector<std::int32_t>& partial,
             std::vector<std::int32_t>& removed);

// NEH's order: the jobs by decreasing total processing time, ties by increasing job number.
std::vector<std::int32_t> neh_order();

// The earliest-due-date order: the jobs by increasing due date, ties by increasing job number.
std::vector<std::int32_t> due_date_order();

// The weighted earliest-due-date order: the jobs by increasing d_j / w_j, compared exactly as
// d_a w_b < d_b w_a in 64 bits, the jobs of weight 0 last by increasing due date; ties by
// increasing job number.
std::vector<std::int32_t> weighted_due_date_order();

// A greedy construction: the first job of `order` alone, then every other one, in order,
// inserted at its best position by the judge (reconstruct). With the makespan judge and
// neh_order this is NEH with Taillard's acceleration, ties going to the first best position;
// with a tardiness judge and due_date_order (weighted_due_date_order for the weighted
// tardiness), the due-date order improved by insertion: each job at the position of the
// smallest tardiness of the sequence so far, ties by the other objective, then the first
// position. Every position of every step is one evaluation, (n - 1)(n + 2) / 2 for n jobs; the
// positions of the last step are offered. False when the budget ends before the last step (see
// reconstruct).
bool construct(InsertionScratch& scratch, const std::vector<std::int32_t>& order,
               ScheduleJudge& judge, NondominatedArchive& archive, Individual& result);

// The construction of objective k (0 or 1) of the preset's pair under `judge`: NEH's order for the
// makespan, Liu and Reeves' LR(1) for the total flowtime (lr_heuristic.hpp; it has its own rule
// and reads no judge), the earliest-due-date order for the maximum and the total tardiness and
// the weighted one for the total weighted tardiness (construct). False when the budget ends
// before its schedule is complete.
bool construct_objective(int k, InsertionScratch& scratch, ScheduleJudge& judge,
                         NondominatedArchive& archive, Individual& result);

// The evaluations a construction of n jobs spends when the budget allows: (n - 1)(n + 2) / 2
// for the insertion constructions, n (n + 1) / 2 for LR.
long long construction_evaluations(int n);
long long construction_evaluations(Objective objective, int n);

// The larger of the constructions of the preset's two objectives: what an end of either needs.
long long end_construction_evaluations(int n);

// The evaluations a destruction of d jobs and its reconstruction spend on n jobs when the
// budget allows: the positions of inserting each removed job into n - d, ..., n - 1 jobs.
long long reconstruction_evaluations(int d, int n);

}  // namespace karvo

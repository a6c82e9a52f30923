// The accelerated insertion against inserting the job and evaluating the sequence from scratch,
// on random instances: every position, every machine count the kernels take in each of their
// forms, the vector form and the job-by-job one.
#include "problem/insertion_evaluation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

class InsertionEvaluation : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = Settings{};
    completion_times = CompletionTimes{};
    problem_data = ProblemData{};
  }
  void TearDown() override {
    completion_times = CompletionTimes{};
    problem_data = ProblemData{};
  }

  // A random instance of n jobs and m machines with times in [low, high] and due dates that
  // leave some jobs late and some early, published as the driver does for a run.
  void make_instance(int n, int m, int low, int high) {
    instance.job_count = n;
    instance.machine_count = m;
    instance.processing_times.resize(static_cast<std::size_t>(n) * m);
    instance.due_dates.resize(n);
    std::uniform_int_distribution<int> time(low, high);
    for (auto& p : instance.processing_times) p = time(generator);
    std::uniform_int_distribution<int> due(0, std::max(1, high) * (n + m) / 2);
    for (auto& d : instance.due_dates) d = due(generator);
    publish(instance);
    allocate_completion_times(n, m);
    settings.job_count = n;
  }

  // The makespan and maximum tardiness of the first `length` jobs of `sequence`, from scratch.
  static std::pair<std::int32_t, std::int32_t> from_scratch(
      const std::vector<std::int32_t>& sequence, int m) {
    const int length = static_cast<int>(sequence.size());
    const std::int32_t makespan = compute_makespan_reference(sequence.data(), length, m);
    return {makespan, compute_max_tardiness(sequence.data(), length, m)};
  }

  // Inserting `job` into the first k jobs of a random order of the other jobs, at every
  // position: makespan and tardiness against evaluating each sequence from scratch.
  void expect_all_positions_agree(int k, int m, bool with_tardiness) {
    std::vector<std::int32_t> jobs(instance.job_count);
    std::iota(jobs.begin(), jobs.end(), 0);
    std::shuffle(jobs.begin(), jobs.end(), generator);
    const std::int32_t job = jobs.back();
    const std::vector<std::int32_t> partial(jobs.begin(), jobs.begin() + k);
    std::vector<std::int32_t> makespans(k + 1, -1);
    evaluate_insertions(work, partial.data(), k, job, m, makespans.data());
    std::vector<std::int32_t> sequence(k + 1);
    for (int position = 0; position <= k; ++position) {
      insert_job(partial.data(), k, job, position, sequence.data());
      const auto [makespan, tardiness] = from_scratch(sequence, m);
      ASSERT_EQ(makespans[position], makespan)
          << "position " << position << " of " << k << " jobs, " << m << " machines";
      if (with_tardiness) {
        ASSERT_EQ(insertion_max_tardiness(work, position), tardiness)
            << "position " << position << " of " << k << " jobs, " << m << " machines";
      }
    }
  }

  // The vector form runs with a fast evaluation kernel, the job-by-job one with the reference.
  static void use_vector_form(bool wanted) {
    completion_times.kernel = wanted ? default_makespan_kernel() : MakespanKernel::reference;
  }
  static bool vector_form_available() {
    return insertion_vectors_supported() && default_makespan_kernel() != MakespanKernel::reference;
  }

  std::mt19937 generator{20240601};
  FlowshopInstance instance;
  InsertionWorkspace work;
};

// Machine counts of every form of the kernels: the row kernel (1..13), each remainder of the
// padding to 4 lanes, the vector kernel carrying differences (up to 32) and carrying C (beyond).
constexpr int machine_counts[] = {1, 2, 3, 4, 5, 7, 8, 12, 13, 14, 20, 21, 33, 60, 99, 100};

TEST_F(InsertionEvaluation, EveryPositionGivesTheObjectivesOfTheSequenceEvaluatedFromScratch) {
  for (const bool vector_form : {true, false}) {
    for (const int m : machine_counts) {
      for (const int n : {2, 3, 9, 41}) {
        make_instance(n, m, 1, 99);
        use_vector_form(vector_form);
        for (int k = 0; k < n; ++k) {
          SCOPED_TRACE(testing::Message()
                       << (vector_form ? "vector form, " : "job by job, ") << n << " jobs");
          expect_all_positions_agree(k, m, true);
        }
        EXPECT_EQ(work.vector_form, vector_form && vector_form_available()) << m << " machines";
      }
    }
  }
}

TEST_F(InsertionEvaluation, LongSequencesAndZeroTimes) {
  // 1000 jobs, the largest sequence, on few and on many machines; times from 0, where ties
  // between the paths are common.
  for (const bool vector_form : {true, false}) {
    for (const int m : {1, 5, 20, 100}) {
      make_instance(1000, m, 0, 9);
      use_vector_form(vector_form);
      SCOPED_TRACE(vector_form ? "vector form" : "job by job");
      expect_all_positions_agree(999, m, m <= 20);
      expect_all_positions_agree(500, m, false);
    }
  }
}

TEST_F(InsertionEvaluation, NegativeTimesTakeTheJobByJobFormAndAgree) {
  for (const int m : {1, 3, 20}) {
    make_instance(30, m, -20, 60);
    for (const int k : {0, 1, 17, 29}) expect_all_positions_agree(k, m, true);
    EXPECT_FALSE(work.vector_form);
  }
}

TEST_F(InsertionEvaluation, TablesFollowTheInstanceTheyWereBuiltFrom) {
  // Two instances of the same shape in turn: the sums of the first must not serve the second.
  make_instance(25, 20, 1, 99);
  expect_all_positions_agree(24, 20, true);
  FlowshopInstance first = instance;
  make_instance(25, 20, 1, 99);
  expect_all_positions_agree(24, 20, true);
  instance = first;
  publish(instance);
  expect_all_positions_agree(24, 20, true);
}

TEST(InsertJob, PutsTheJobAtThePositionAndKeepsTheOrderOfTheOthers) {
  const std::int32_t partial[] = {4, 2, 7};
  std::int32_t sequence[4];
  insert_job(partial, 3, 9, 0, sequence);
  EXPECT_EQ(std::vector<std::int32_t>(sequence, sequence + 4),
            (std::vector<std::int32_t>{9, 4, 2, 7}));
  insert_job(partial, 3, 9, 2, sequence);
  EXPECT_EQ(std::vector<std::int32_t>(sequence, sequence + 4),
            (std::vector<std::int32_t>{4, 2, 9, 7}));
  insert_job(partial, 3, 9, 3, sequence);
  EXPECT_EQ(std::vector<std::int32_t>(sequence, sequence + 4),
            (std::vector<std::int32_t>{4, 2, 7, 9}));
}

}  // namespace

}  // namespace karvo

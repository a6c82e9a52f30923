// The accelerated insertion against inserting the job and evaluating the sequence from scratch
// (the plain recurrence of the completion times), on random instances: every position of
// partial and complete sequences, every machine count the kernels take in each of their forms,
// the vector form and the job-by-job one, due dates early, late, negative and at the bounds of
// 32 bits.
#include "problem/insertion_evaluation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

class InsertionEvaluation : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }
  void TearDown() override { reset_process_state(); }

  // A random instance of n jobs and m machines with times in [low, high] and due dates that
  // leave some jobs late and some early, published as the driver does for a run.
  void make_instance(int n, int m, int low, int high) {
    make_instance(n, m, low, high, 0, std::max(1, high) * (n + m) / 2);
  }

  // The same with due dates in [earliest, latest].
  void make_instance(int n, int m, int low, int high, int earliest, int latest) {
    instance.job_count = n;
    instance.machine_count = m;
    instance.processing_times.resize(static_cast<std::size_t>(n) * m);
    instance.due_dates.resize(n);
    std::uniform_int_distribution<int> time(low, high);
    for (auto& p : instance.processing_times) p = time(generator);
    std::uniform_int_distribution<int> due(earliest, latest);
    for (auto& d : instance.due_dates) d = due(generator);
    std::uniform_int_distribution<int> weight(0, 10);
    instance.weights.resize(n);
    for (auto& w : instance.weights) w = weight(generator);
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
    std::vector<std::int32_t> tardiness(k + 1, -1);
    InsertionObjectives wanted;
    wanted.makespans = makespans.data();
    if (with_tardiness) wanted.max_tardiness = tardiness.data();
    evaluate_insertions(work, partial.data(), k, job, m, wanted);
    std::vector<std::int32_t> sequence(k + 1);
    for (int position = 0; position <= k; ++position) {
      insert_job(partial.data(), k, job, position, sequence.data());
      const auto [makespan, max_tardiness] = from_scratch(sequence, m);
      ASSERT_EQ(makespans[position], makespan)
          << "position " << position << " of " << k << " jobs, " << m << " machines";
      if (with_tardiness) {
        ASSERT_EQ(tardiness[position], max_tardiness)
            << "position " << position << " of " << k << " jobs, " << m << " machines";
      }
    }
  }

  // Every objective of `sequence` by the plain recurrence of the method (the first job of a
  // sequence and machine 0 without a zero before them, so that negative times count as they
  // are), in 64 bits, entry by Objective.
  std::vector<std::int64_t> plain_objectives(const std::vector<std::int32_t>& sequence,
                                             int m) const {
    std::vector<std::int64_t> row(m, 0);
    std::vector<std::int64_t> values(all_objectives.size(), 0);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
      const std::int32_t job = sequence[i];
      for (int k = 0; k < m; ++k) {
        const std::int64_t p = instance.processing_times[static_cast<std::size_t>(job) * m + k];
        if (i == 0) {
          row[k] = (k == 0 ? 0 : row[k - 1]) + p;
        } else {
          row[k] = (k == 0 ? row[0] : std::max(row[k], row[k - 1])) + p;
        }
      }
      const std::int64_t finish = row[m - 1];
      const std::int64_t late = std::max<std::int64_t>(0, finish - instance.due_dates[job]);
      values[static_cast<std::size_t>(Objective::makespan)] = finish;
      values[static_cast<std::size_t>(Objective::total_flowtime)] += finish;
      auto& worst = values[static_cast<std::size_t>(Objective::maximum_tardiness)];
      worst = std::max(worst, late);
      values[static_cast<std::size_t>(Objective::total_tardiness)] += late;
      values[static_cast<std::size_t>(Objective::total_weighted_tardiness)] +=
          instance.weights[job] * late;
    }
    return values;
  }

  // Inserting `job` into the first k jobs of a random order of the others, at every position,
  // asking for `wanted` beside the makespan: each objective against the plain recurrence of the
  // sequence the position gives.
  void expect_objectives_agree(int k, int m, const std::vector<Objective>& wanted) {
    std::vector<std::int32_t> jobs(instance.job_count);
    std::iota(jobs.begin(), jobs.end(), 0);
    std::shuffle(jobs.begin(), jobs.end(), generator);
    const std::int32_t job = jobs.back();
    const std::vector<std::int32_t> partial(jobs.begin(), jobs.begin() + k);
    std::vector<std::vector<std::int32_t>> values(all_objectives.size(),
                                                  std::vector<std::int32_t>(k + 1, -1));
    InsertionObjectives asked;
    asked.makespans = values[0].data();
    for (const Objective objective : wanted) {
      asked.of(objective) = values[static_cast<std::size_t>(objective)].data();
    }
    evaluate_insertions(work, partial.data(), k, job, m, asked);
    std::vector<std::int32_t> sequence(k + 1);
    for (int position = 0; position <= k; ++position) {
      insert_job(partial.data(), k, job, position, sequence.data());
      const std::vector<std::int64_t> plain = plain_objectives(sequence, m);
      for (const VariantInfo<Objective>& info : all_objectives) {
        if (asked.of(info.value) == nullptr) continue;
        ASSERT_EQ(values[static_cast<std::size_t>(info.value)][position],
                  plain[static_cast<std::size_t>(info.value)])
            << info.word << " at position " << position << " of " << k << " jobs, " << m
            << " machines";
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
  // Every partial sequence of k = 0 .. n - 1 jobs, the last one complete, of small and odd sizes.
  for (const bool vector_form : {true, false}) {
    for (const int m : machine_counts) {
      for (const int n : {1, 2, 3, 5, 9, 18, 41}) {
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

// The sums come from the prefix and the recomputed suffix, by the evaluation kernel or by the
// job-by-job loop; every objective asked for beside them comes the same way.
TEST_F(InsertionEvaluation, SumsOfEveryPositionAreThoseOfThePlainRecurrence) {
  const std::vector<std::vector<Objective>> asked = {
      {Objective::total_flowtime},
      {Objective::total_tardiness, Objective::maximum_tardiness},
      {Objective::total_weighted_tardiness, Objective::total_flowtime},
  };
  for (const bool fast : {true, false}) {
    for (const int m : machine_counts) {
      for (const int n : {1, 3, 5, 9, 17, 41}) {
        make_instance(n, m, 1, 99);
        use_vector_form(fast);
        for (int k = 0; k < n; ++k) {
          SCOPED_TRACE(testing::Message() << (fast ? "kernel, " : "job by job, ") << n << " jobs");
          for (const std::vector<Objective>& wanted : asked) expect_objectives_agree(k, m, wanted);
        }
        EXPECT_FALSE(work.vector_form);
      }
    }
  }
}

TEST_F(InsertionEvaluation, SumsWithNegativeTimesAndDueDatesAreThoseOfThePlainRecurrence) {
  // Negative times keep the job-by-job loop; due dates of both signs and late or early jobs.
  std::uniform_int_distribution<int> size(1, 40);
  for (const int low : {-20, 0}) {
    for (int trial = 0; trial < 30; ++trial) {
      const int n = size(generator);
      const int m = 1 + trial % 25;
      make_instance(n, m, low, 60, -3000, 3000);
      use_vector_form(true);
      SCOPED_TRACE(testing::Message() << n << " jobs, " << m << " machines, times from " << low);
      for (const int k : {0, n / 2, n - 1}) {
        expect_objectives_agree(
            k, m,
            {Objective::total_flowtime, Objective::total_tardiness,
             Objective::total_weighted_tardiness, Objective::maximum_tardiness});
      }
      if (HasFailure()) return;
    }
  }
}

TEST_F(InsertionEvaluation, DueDatesEarlyLateAndNegativeGiveTheTardinessFromScratch) {
  // Due dates before every completion (all late, some negative), after every completion (none
  // late: 0) and spread over both; random sizes.
  struct Dues {
    int earliest;
    int latest;
    const char* what;
  };
  std::uniform_int_distribution<int> size(1, 60);
  std::uniform_int_distribution<int> machines(1, 100);
  for (const bool vector_form : {true, false}) {
    for (const Dues& dues : {Dues{-5000, 0, "every job late"}, Dues{1000000, 2000000, "none late"},
                             Dues{-3000, 6000, "some late"}}) {
      for (int trial = 0; trial < 40; ++trial) {
        const int n = size(generator);
        const int m = machines(generator);
        make_instance(n, m, 0, 99, dues.earliest, dues.latest);
        use_vector_form(vector_form);
        SCOPED_TRACE(testing::Message() << dues.what << ", " << n << " jobs, " << m << " machines, "
                                        << (vector_form ? "vector form" : "job by job"));
        std::uniform_int_distribution<int> count(0, n - 1);
        expect_all_positions_agree(n - 1, m, true);
        expect_all_positions_agree(count(generator), m, true);
        if (HasFailure()) return;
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
      expect_all_positions_agree(999, m, true);
      expect_all_positions_agree(500, m, true);
    }
  }
}

TEST_F(InsertionEvaluation, LargestSoundDataKeepsTheVectorFormExact) {
  // Times and due dates as large as the readers accept (the times and the largest due-date
  // magnitude adding up to 2^30 - 1), due dates of both signs: the offset lateness tails use
  // nearly all of 32 bits.
  const int n = 25;
  const int m = 20;
  make_instance(n, m, 0, 0);
  const std::int32_t bound = (1 << 30) - 1;
  const std::int32_t largest_due = bound / 3;
  const std::int32_t times_total = bound - largest_due;
  std::uniform_int_distribution<int> share(1, 1000);
  std::vector<std::int64_t> weights(instance.processing_times.size());
  for (auto& w : weights) w = share(generator);
  const std::int64_t weight_total =
      std::accumulate(weights.begin(), weights.end(), std::int64_t{0});
  for (std::size_t cell = 0; cell < weights.size(); ++cell) {
    instance.processing_times[cell] =
        static_cast<std::int32_t>(weights[cell] * times_total / weight_total);
  }
  std::uniform_int_distribution<int> due(-largest_due, largest_due);
  for (auto& d : instance.due_dates) d = due(generator);
  instance.due_dates[0] = largest_due;
  instance.due_dates[1] = -largest_due;
  publish(instance);
  allocate_completion_times(n, m);
  for (const bool vector_form : {true, false}) {
    use_vector_form(vector_form);
    for (const int k : {0, 1, 12, n - 1}) expect_all_positions_agree(k, m, true);
    EXPECT_EQ(work.vector_form, vector_form && vector_form_available());
  }
}

TEST_F(InsertionEvaluation, DueDatesBeyondTheVectorRangeTakeTheJobByJobTardiness) {
  // A due date near 2^31 - 1 leaves the offset lateness tails no room: the tardiness takes the
  // job-by-job form, the makespans alone the vector form, and both agree.
  make_instance(30, 20, 1, 99);
  instance.due_dates[3] = std::numeric_limits<std::int32_t>::max() - 5;
  instance.due_dates[4] = -1000;
  publish(instance);
  allocate_completion_times(30, 20);
  use_vector_form(true);
  for (const int k : {0, 7, 29}) expect_all_positions_agree(k, 20, true);
  EXPECT_FALSE(work.vector_form);
  expect_all_positions_agree(29, 20, false);
  EXPECT_EQ(work.vector_form, vector_form_available());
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

TEST_F(InsertionEvaluation, WorkedExampleOfTheMethodDescription) {
  // docs/algorithm.md, section 13: three jobs on three machines and a fourth inserted.
  instance.job_count = 4;
  instance.machine_count = 3;
  instance.processing_times = {5, 3, 4, 2, 6, 3, 4, 4, 2, 3, 2, 5};
  instance.due_dates = {14, 9, 20, 12};
  publish(instance);
  allocate_completion_times(4, 3);
  const std::vector<std::int32_t> partial = {0, 1, 2};
  for (const bool vector_form : {true, false}) {
    use_vector_form(vector_form);
    std::vector<std::int32_t> makespans(4);
    std::vector<std::int32_t> tardiness(4);
    evaluate_insertions(work, partial.data(), 3, 3, 3, {makespans.data(), tardiness.data()});
    EXPECT_EQ(makespans, (std::vector<std::int32_t>{23, 22, 24, 25}));
    EXPECT_EQ(tardiness, (std::vector<std::int32_t>{11, 11, 10, 13}));
  }
}

// Runs on two instances in turn, the tables kept between them: each run's tables are those of
// its own instance; kept ones come back as they were, without a build, and serve as well.
TEST_F(InsertionEvaluation, KeptTablesComeBackForTheirOwnInstanceOnly) {
  use_vector_form(true);
  make_instance(25, 20, 1, 99);
  const FlowshopInstance first = instance;
  make_instance(31, 7, 1, 99);
  const FlowshopInstance second = instance;
  InstanceTables kept;
  for (const FlowshopInstance* run : {&first, &second, &second, &first, &first}) {
    const bool again = kept.instance == run;
    const std::int32_t* kept_sums = kept.prefix_sums.sums.data();
    const std::int32_t* kept_insertion = kept.insertion_tables.sums.data();
    publish_kept(*run, kept);
    allocate_completion_times(run->job_count, run->machine_count);
    settings.job_count = run->job_count;
    PrefixSumTables built;
    build_prefix_sums(built, run->processing_times, run->machine_count);
    EXPECT_EQ(completion_times.prefix_sums.sums, built.sums);
    if (again) {
      EXPECT_EQ(completion_times.prefix_sums.sums.data(), kept_sums);
    }
    instance.job_count = run->job_count;  // the jobs expect_all_positions_agree draws from
    expect_all_positions_agree(run->job_count - 1, run->machine_count, true);
    if (again && vector_form_available()) {
      EXPECT_EQ(completion_times.insertion_tables.sums.data(), kept_insertion);
    }
    release_completion_times();
    EXPECT_EQ(kept.instance, run);
  }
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

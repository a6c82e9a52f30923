#include "sweep/workers.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>

#include "core/child_process.hpp"
#include "core/diagnostics.hpp"
#include "results/run_record.hpp"
#include "sweep/sweep_run.hpp"

namespace karvo {

namespace {

// What one run printed, kept until the runs before it have printed theirs.
struct RunOutput {
  std::string standard_output;
  std::string standard_error;
};

// Writes the outputs of the finished runs at the front of the sweep order, in that order.
class OrderedPrinter {
 public:
  explicit OrderedPrinter(ProgressLine& progress) : progress_(progress) {}

  void finish(std::size_t index, RunOutput output) {
    outputs_[index] = std::move(output);
    while (outputs_.contains(next_)) {
      const RunOutput& out = outputs_[next_];
      progress_.clear();
      std::cout << out.standard_output << std::flush;
      std::cerr << out.standard_error << std::flush;
      progress_.redraw(true);
      outputs_.erase(next_);
      ++next_;
    }
  }

 private:
  ProgressLine& progress_;
  std::map<std::size_t, RunOutput> outputs_;
  std::size_t next_ = 0;
};

// Sends std::cout and std::cerr into two strings while it lives, whatever ends its scope.
class StreamsInto {
 public:
  StreamsInto(std::ostringstream& output, std::ostringstream& error)
      : saved_output_(std::cout.rdbuf(output.rdbuf())),
        saved_error_(std::cerr.rdbuf(error.rdbuf())) {}
  ~StreamsInto() {
    std::cout.rdbuf(saved_output_);
    std::cerr.rdbuf(saved_error_);
  }
  StreamsInto(const StreamsInto&) = delete;
  StreamsInto& operator=(const StreamsInto&) = delete;

 private:
  std::streambuf* saved_output_;
  std::streambuf* saved_error_;
};

// Runs one after another in this process. Each run's two output streams are collected and
// written when it ends, as those of a worker are, so that a lost standard output is the sweep's
// problem and not that of the run that happened to meet it, whatever the number of workers.
bool carry_out_in_process(const SweepPlan& plan, const std::vector<SweepRun>& runs,
                          const std::vector<SourceStart>& starts, ProgressLine& progress) {
  bool sound = true;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::ostringstream output;
    std::ostringstream error;
    RunRecord record;
    {
      const StreamsInto collected(output, error);
      record = carry_out_sweep_run(plan, runs[i], starts[i]);
    }
    sound &= record.problems == 0;
    progress.clear();
    std::cout << output.str() << std::flush;
    std::cerr << error.str() << std::flush;
    progress.run_done(record.evaluations);
  }
  return sound;
}

// A run carried out by a worker process.
struct Worker {
  std::size_t index = 0;
  ChildProcess process;
};

// The order in which the workers take the runs: the longest first, so that the last ones to end
// are short; their output still comes in sweep order.
std::vector<std::size_t> longest_first(const SweepPlan& plan, const std::vector<SweepRun>& runs) {
  std::vector<std::size_t> order(runs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto cost = [&](std::size_t i) {
    const FlowshopInstance& data = plan.instances[runs[i].instance].data;
    return static_cast<long long>(data.job_count) * data.machine_count;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return cost(a) > cost(b); });
  return order;
}

bool carry_out_in_workers(const SweepPlan& plan, const std::vector<SweepRun>& runs,
                          const std::vector<SourceStart>& starts, int worker_count,
                          int lock_descriptor, ProgressLine& progress) {
  OrderedPrinter printer(progress);
  const std::vector<std::size_t> order = longest_first(plan, runs);
  // A worker ends with the sweep, however the sweep ends, so that a killed sweep leaves no run
  // going on that still holds the results folder.
  ChildSettings settings;
  settings.ends_with_parent = true;
  settings.close_in_child = {lock_descriptor};
  std::vector<Worker> active;
  std::size_t next = 0;
  bool sound = true;
  while (next < runs.size() || !active.empty()) {
    while (next < runs.size() && static_cast<int>(active.size()) < worker_count) {
      const std::size_t index = order[next];
      std::optional<ChildProcess> process = ChildProcess::run(settings, [&] {
        return carry_out_sweep_run(plan, runs[index], starts[index]).problems == 0 ? 0 : 1;
      });
      if (!process) {
        if (active.empty()) {
          report_problem("karvo_sweep",
                         std::string("cannot start a worker: ") + std::strerror(errno));
          return false;
        }
        break;  // try again when a worker has finished
      }
      active.push_back({index, std::move(*process)});
      ++next;
    }
    std::vector<ChildProcess*> processes;
    for (Worker& worker : active) processes.push_back(&worker.process);
    wait_for_children(processes, std::chrono::milliseconds(1000));
    progress.redraw();
    for (std::size_t w = 0; w < active.size();) {
      Worker& worker = active[w];
      if (!worker.process.ended()) {
        ++w;
        continue;
      }
      const std::optional<int> status = worker.process.exit_status();
      RunOutput output{worker.process.output(), worker.process.errors()};
      if (status != 0 && status != 1) {
        output.standard_error += run_file(plan, runs[worker.index].files.front) +
                                 ": the run's process ended abnormally\n";
      }
      sound &= status == 0;
      const RecordLookup found = read_run_record(plan.results(), runs[worker.index].files.front,
                                                 runs[worker.index].number);
      progress.run_done(found.record ? found.record->evaluations : 0);
      printer.finish(worker.index, std::move(output));
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(w));
    }
  }
  return sound;
}

}  // namespace

bool carry_out_runs(const SweepPlan& plan, const std::vector<SweepRun>& runs,
                    const std::vector<SourceStart>& starts, int worker_count, int lock_descriptor,
                    ProgressLine& progress) {
  if (worker_count <= 1 || runs.size() <= 1) {
    return carry_out_in_process(plan, runs, starts, progress);
  }
  return carry_out_in_workers(plan, runs, starts, worker_count, lock_descriptor, progress);
}

}  // namespace karvo

#include "sweep/sweep.hpp"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "core/diagnostics.hpp"
#include "core/process_output.hpp"
#include "core/settings.hpp"
#include "random/random_state.hpp"
#include "sweep/manifest.hpp"
#include "sweep/progress_line.hpp"
#include "sweep/results_folder.hpp"

namespace karvo {

namespace {

using Clock = std::chrono::steady_clock;

std::string snapshot_file(const SweepPlan& plan, const SweepRun& run) {
  const std::string name = std::filesystem::path(run.front_file).filename().string();
  return (std::filesystem::path(plan.results) / "snapshots" / name).string();
}

std::vector<SweepRun> selected_runs(const std::vector<SweepRun>& all,
                                    const std::vector<int>& numbers) {
  if (numbers.empty()) return all;
  std::vector<SweepRun> runs;
  for (const int number : numbers) runs.push_back(all[number - 1]);
  return runs;
}

// What one run printed, kept until the runs before it have printed theirs.
struct RunOutput {
  std::string standard_output;
  std::string standard_error;
  bool finished = false;
  int evaluations = 0;
};

// Writes the outputs of the finished runs at the front of the sweep order, in that order.
class OrderedPrinter {
 public:
  explicit OrderedPrinter(ProgressLine& progress) : progress_(progress) {}

  void finish(std::size_t index, RunOutput output) {
    outputs_[index] = std::move(output);
    while (outputs_.contains(next_) && outputs_[next_].finished) {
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
    ManifestRow row;
    {
      const StreamsInto collected(output, error);
      row = carry_out_sweep_run(plan, runs[i], starts[i]);
    }
    sound &= row.problems == 0;
    progress.clear();
    std::cout << output.str() << std::flush;
    std::cerr << error.str() << std::flush;
    progress.run_done(row.evaluations);
  }
  return sound;
}

// A run carried out by a child process, whose two output streams come back through pipes.
struct Worker {
  pid_t pid = -1;
  std::size_t index = 0;
  int output = -1;
  int error = -1;
  RunOutput collected;
};

[[noreturn]] void run_in_child(const SweepPlan& plan, const SweepRun& run, const SourceStart& start,
                               int output, int error) {
  ::dup2(output, STDOUT_FILENO);
  ::dup2(error, STDERR_FILENO);
  ::close(output);
  ::close(error);
  // The streams write to the pipes now: a failure the sweep's own standard output met is not
  // this run's.
  std::cout.clear();
  std::cerr.clear();
  const ManifestRow row = carry_out_sweep_run(plan, run, start);
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(row.problems == 0 ? 0 : 1);
}

bool start_worker(const SweepPlan& plan, const SweepRun& run, const SourceStart& start,
                  std::size_t index, int lock, Worker& worker) {
  int output[2];
  int error[2];
  if (::pipe(output) != 0) return false;
  if (::pipe(error) != 0) {
    ::close(output[0]);
    ::close(output[1]);
    return false;
  }
  std::cout.flush();
  std::cerr.flush();
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (const int fd : {output[0], output[1], error[0], error[1]}) ::close(fd);
    return false;
  }
  if (pid == 0) {
    // A worker ends with the sweep, however the sweep ends, so that a killed sweep leaves no
    // run going on that still holds the results folder.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) std::_Exit(1);
    ::close(lock);
    ::close(output[0]);
    ::close(error[0]);
    run_in_child(plan, run, start, output[1], error[1]);
  }
  ::close(output[1]);
  ::close(error[1]);
  worker = Worker{pid, index, output[0], error[0], {}};
  return true;
}

// Reads what is ready on the worker's pipes; false once both are closed.
bool drain(Worker& worker, const pollfd* ready) {
  char buffer[65536];
  for (int stream = 0; stream < 2; ++stream) {
    int& fd = stream == 0 ? worker.output : worker.error;
    if (fd < 0 || (ready[stream].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      (stream == 0 ? worker.collected.standard_output : worker.collected.standard_error)
          .append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      ::close(fd);
      fd = -1;
    }
  }
  return worker.output >= 0 || worker.error >= 0;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

bool carry_out_in_workers(const SweepPlan& plan, const std::vector<SweepRun>& runs,
                          const std::vector<SourceStart>& starts, int worker_count, int lock,
                          ProgressLine& progress) {
  OrderedPrinter printer(progress);
  // The longest runs first, so that the last ones to end are short; their output still comes in
  // sweep order.
  std::vector<std::size_t> order(runs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto cost = [&](std::size_t i) {
    const FlowshopInstance& data = plan.instances[runs[i].instance].data;
    return static_cast<long long>(data.job_count) * data.machine_count;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return cost(a) > cost(b); });
  std::vector<Worker> active;
  std::size_t next = 0;
  bool sound = true;
  while (next < runs.size() || !active.empty()) {
    while (next < runs.size() && static_cast<int>(active.size()) < worker_count) {
      Worker worker;
      const std::size_t index = order[next];
      if (!start_worker(plan, runs[index], starts[index], index, lock, worker)) {
        if (active.empty()) {
          report_problem("karvo_sweep",
                         std::string("cannot start a worker: ") + std::strerror(errno));
          return false;
        }
        break;  // try again when a worker has finished
      }
      active.push_back(std::move(worker));
      ++next;
    }
    std::vector<pollfd> fds;
    for (const Worker& w : active) {
      fds.push_back({w.output, POLLIN, 0});
      fds.push_back({w.error, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) return false;
    progress.redraw();
    for (std::size_t w = 0; w < active.size();) {
      if (drain(active[w], &fds[2 * w])) {
        ++w;
        continue;
      }
      const int status = wait_for(active[w].pid);
      const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 1)) {
        active[w].collected.standard_error +=
            runs[active[w].index].front_file + ": the run's process ended abnormally\n";
      }
      sound &= ok;
      active[w].collected.finished = true;
      const std::optional<ManifestRow> row =
          read_run_record(plan.results, runs[active[w].index].number);
      active[w].collected.evaluations = row ? row->evaluations : 0;
      progress.run_done(active[w].collected.evaluations);
      printer.finish(active[w].index, std::move(active[w].collected));
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(w));
      fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(2 * w),
                fds.begin() + static_cast<std::ptrdiff_t>(2 * w + 2));
    }
  }
  return sound;
}

bool is_finished(const SweepRun& run, const std::map<int, ManifestRow>& records) {
  const auto found = records.find(run.number);
  return found != records.end() && found->second.problems == 0 &&
         std::filesystem::exists(run.front_file);
}

// Removes the temporary files that a sweep killed while writing left beside its results
// (write_file_atomically names them "<file>.tmp.XXXXXX"). Only a sweep that holds the folder
// alone does this: the tasks of a cluster array may be writing theirs.
void remove_stale_temporaries(const SweepPlan& plan) {
  namespace fs = std::filesystem;
  const fs::path results = plan.results;
  for (const fs::path& folder : {results, results / "records", results / "ParetoFront",
                                 results / "TimeLOG", results / "snapshots"}) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      const std::size_t mark = name.rfind(".tmp.");
      if (mark != std::string::npos && name.size() == mark + 11) {
        std::error_code ignored;
        fs::remove(entry->path(), ignored);
      }
    }
  }
}

// Whether `runs` are the runs 1, 2, ... of the plan, in order.
bool runs_from_the_first(const std::vector<SweepRun>& runs) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].number != static_cast<int>(i) + 1) return false;
  }
  return true;
}

}  // namespace

ManifestRow carry_out_sweep_run(const SweepPlan& plan, const SweepRun& run,
                                const SourceStart& start) {
  settings.preset = plan.algorithm;
  const PlanInstance& instance = plan.instances[run.instance];
  const PlanWeights& weights = plan.weights[run.weights];
  RunFiles files;
  files.instance = &instance.data;
  files.weights_file = weights.name;
  files.weights_text = weights.text;
  files.front_file = run.front_file;
  files.time_log_file = run.time_log_file;
  SourceStart used;
  files.seed_sources = [&] {
    seed_sources(start);
    used.run_seed = random_state.seed;
    used.rand15_state = random_state.rand15_state;
  };
  files.snapshots = plan.snapshots;
  if (!plan.snapshots.empty()) files.snapshot_file = snapshot_file(plan, run);
  const Clock::time_point began = Clock::now();
  const RunSummary summary = carry_out_run(run.description, files);
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();

  ManifestRow row;
  row.run = run.number;
  row.instance = instance.name;
  row.jobs = instance.data.job_count;
  row.machines = instance.data.machine_count;
  row.fun_type = fun_type_number(run.description.fun_type);
  row.population = run.description.population_size;
  row.replication = run.description.replication;
  row.run_seed = used.run_seed;
  row.rand15_state = used.rand15_state;
  row.evaluations = summary.evaluations;
  row.last_generation = summary.last_generation;
  row.wall_seconds = seconds;
  row.front_file = front_file_in_results(plan, run);
  row.points = summary.front_points;
  row.best_makespan = summary.best_makespan;
  row.best_tardiness = summary.best_tardiness;
  row.problems = summary.problems;
  if (!write_run_record(plan.results, row)) ++row.problems;
  return row;
}

std::vector<int> unfinished_runs(const SweepPlan& plan, const std::vector<SweepRun>& runs) {
  const std::map<int, ManifestRow> records = read_run_records(plan.results);
  std::vector<int> numbers;
  for (const SweepRun& run : runs) {
    if (!is_finished(run, records)) numbers.push_back(run.number);
  }
  return numbers;
}

int carry_out_sweep(const SweepPlan& plan, const SweepOptions& options) {
  if (const std::string problem = prepare_results_folder(plan); !problem.empty()) {
    std::cerr << problem << std::endl;
    return 2;
  }
  std::string lock_problem;
  const ResultsLock lock(plan.results, options.cluster_task, lock_problem);
  if (!lock_problem.empty()) {
    std::cerr << lock_problem << std::endl;
    return 2;
  }
  if (!options.cluster_task) remove_stale_temporaries(plan);
  const std::vector<SweepRun> all = list_sweep_runs(plan);
  std::vector<SweepRun> runs = selected_runs(all, options.runs);
  if (options.resume) {
    const std::vector<int> missing = unfinished_runs(plan, runs);
    std::erase_if(runs, [&](const SweepRun& run) {
      return !std::binary_search(missing.begin(), missing.end(), run.number);
    });
  }
  const bool in_process = options.workers <= 1 || runs.size() <= 1;
  std::vector<SourceStart> starts;
  if (in_process && plan.seeding == Seeding::sweep && runs_from_the_first(runs)) {
    // The runs one after another from the first are the sweep the starts describe: each goes on
    // from the state the one before left, which spares computing them.
    random_state = RandomState{};
    starts.assign(runs.size(), SourceStart{.carried_on = true});
  } else {
    starts = source_starts(plan, runs);
  }
  ProgressLine progress(static_cast<int>(runs.size()), plan.algorithm.evaluation_budget);
  const int problems_before = diagnostics.problem_count;
  const bool sound = in_process ? carry_out_in_process(plan, runs, starts, progress)
                                : carry_out_in_workers(plan, runs, starts, options.workers,
                                                       lock.descriptor(), progress);
  progress.finish();
  if (!options.cluster_task) write_manifest(plan.results, read_run_records(plan.results));
  check_standard_output();
  return sound && diagnostics.problem_count == problems_before ? 0 : 1;
}

std::vector<int> parse_run_numbers(const std::string& text, int total, std::string& problem) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    int first = 0;
    int last = 0;
    const auto number = [](const std::string& digits, int& value) {
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), value);
      return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    };
    const bool parsed = dash == std::string::npos ? number(item, first) && number(item, last)
                                                  : number(item.substr(0, dash), first) &&
                                                        number(item.substr(dash + 1), last);
    if (!parsed || first < 1 || last < first || last > total) {
      problem =
          "--runs: '" + item + "' is not a run number or range within 1-" + std::to_string(total);
      return {};
    }
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    start = comma + 1;
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::string run_number_ranges(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ',';
    text += std::to_string(numbers[i]);
    if (j > i) {
      text += '-';
      text += std::to_string(numbers[j]);
    }
    i = j + 1;
  }
  return text;
}

int report_sweep_status(const SweepPlan& plan, std::vector<int>& missing) {
  const std::vector<SweepRun> runs = list_sweep_runs(plan);
  const std::map<int, ManifestRow> records = read_run_records(plan.results);
  std::vector<int> done;
  std::vector<int> failed;
  missing.clear();
  for (const SweepRun& run : runs) {
    const auto found = records.find(run.number);
    if (is_finished(run, records)) {
      done.push_back(run.number);
    } else if (found != records.end() && found->second.problems > 0) {
      failed.push_back(run.number);
    } else {
      missing.push_back(run.number);
    }
  }
  std::cout << plan.results << ": " << runs.size() << " runs, " << done.size() << " done, "
            << missing.size() << " missing, " << failed.size() << " failed\n";
  if (!missing.empty()) std::cout << "missing: " << run_number_ranges(missing) << '\n';
  if (!failed.empty()) std::cout << "failed: " << run_number_ranges(failed) << '\n';
  if (std::filesystem::is_directory(plan.results)) write_manifest(plan.results, records);
  missing.insert(missing.end(), failed.begin(), failed.end());
  std::sort(missing.begin(), missing.end());
  return missing.empty() ? 0 : 1;
}

}  // namespace karvo

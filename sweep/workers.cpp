#include "sweep/workers.hpp"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iostream>
#include <new>
#include <set>
#include <sstream>

#include "core/child_process.hpp"
#include "core/diagnostics.hpp"
#include "results/run_record.hpp"
#include "sweep/sweep_run.hpp"
#include "sweep/sweep_runs.hpp"

namespace karvo {

namespace {

// What one run printed.
struct RunOutput {
  std::string standard_output;
  std::string standard_error;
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

void print(const RunOutput& output, ProgressLine& progress) {
  progress.clear();
  std::cout << output.standard_output << std::flush;
  std::cerr << output.standard_error << std::flush;
}

// Runs one after another in this process. Each run's two output streams are collected and
// written when it ends, as those of a worker are, so that a lost standard output is the sweep's
// problem and not that of the run that happened to meet it, whatever the number of workers.
bool carry_out_in_process(const SweepPlan& plan, const RunRanges& selection, bool carried_on,
                          ProgressLine& progress) {
  SourceStarts starts(plan);
  NumberCursor numbers(selection);
  InstanceTables kept;
  bool sound = true;
  for (int number = numbers.next(); number != 0; number = numbers.next()) {
    const SweepRun run = sweep_run(plan, number);
    const SourceStart start = carried_on ? SourceStart{.carried_on = true} : starts.of(run);
    std::ostringstream output;
    std::ostringstream error;
    RunRecord record;
    {
      const StreamsInto collected(output, error);
      record = carry_out_sweep_run(plan, run, start, kept);
    }
    sound &= record.problems == 0;
    print({output.str(), error.str()}, progress);
    progress.run_done(record.evaluations);
  }
  return sound;
}

// What the sweep sends a worker: a run to carry out, and its start.
struct Task {
  std::int32_t number = 0;
  std::int32_t run_seed = 0;
  std::uint32_t rand15_state = 0;
};

// What a worker sends back when the run has ended, followed by the run's standard output and
// standard error.
struct Answer {
  std::int32_t number = 0;
  std::int32_t problems = 0;
  std::int64_t evaluations = 0;
  std::uint64_t output_bytes = 0;
  std::uint64_t error_bytes = 0;
};

// Reads `size` bytes; false at the end of the channel or an error.
bool receive_whole(int channel, void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::recv(channel, at, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool send_whole(int channel, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t sent = ::send(channel, at, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return false;
    at += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// A worker process: carries out the runs it is sent, one after another, until the channel ends.
// A run that runs out of memory is said as the sweep says it, and ends the worker.
int serve_runs(const SweepPlan& plan, int channel) {
  leave_interrupts_to_the_sweep();
  InstanceTables kept;
  for (Task task; receive_whole(channel, &task, sizeof task);) {
    std::ostringstream output;
    std::ostringstream error;
    RunRecord record;
    bool out_of_memory = false;
    {
      const StreamsInto collected(output, error);
      try {
        record = carry_out_sweep_run(plan, sweep_run(plan, task.number),
                                     {task.run_seed, task.rand15_state}, kept);
      } catch (const std::bad_alloc&) {
        out_of_memory = true;
      }
    }
    const std::string said = output.str();
    std::string errors = error.str();
    if (out_of_memory) errors += "out of memory: the experiment stopped\n";
    const Answer answer{task.number, out_of_memory ? 1 : record.problems, record.evaluations,
                        said.size(), errors.size()};
    if (!send_whole(channel, &answer, sizeof answer) ||
        !send_whole(channel, said.data(), said.size()) ||
        !send_whole(channel, errors.data(), errors.size()) || out_of_memory) {
      return 1;
    }
  }
  return 0;
}

// A run of the window: waiting for a worker, at work, or done and waiting for the runs before it
// to be printed.
struct WindowRun {
  int number = 0;
  SourceStart start;
  long long cost = 0;  // how long it takes, as the size of its instance
  bool done = false;
  bool sound = false;
  RunOutput output;
};

// A worker process and the run it carries out.
struct Worker {
  ChildProcess process;
  std::optional<std::size_t> running;  // the run's place in the sweep's order of runs
  std::string received;                // of the answer under way
};

// The runs still to print, from the first one in sweep order, at most `capacity` of them, and
// those that wait for a worker by length, so that a worker is given the longest of them (the
// first one in sweep order among equals).
class RunWindow {
 public:
  RunWindow(const SweepPlan& plan, const RunRanges& selection, std::size_t capacity)
      : plan_(plan), numbers_(selection), starts_(plan), capacity_(capacity) {
    fill();
  }

  bool empty() const { return runs_.empty(); }
  bool any_waiting() const { return !waiting_.empty(); }
  WindowRun& at(std::size_t place) { return runs_[place - first_]; }

  // The place of the longest waiting run, which no longer waits.
  std::size_t take_longest() {
    const std::size_t place = waiting_.begin()->second;
    waiting_.erase(waiting_.begin());
    return place;
  }
  // The run at `place` waits again.
  void wait_again(std::size_t place) { waiting_.insert({-at(place).cost, place}); }

  // Prints the done runs at the front of the window, in order, and takes in as many next ones.
  void print_done(ProgressLine& progress) {
    while (!runs_.empty() && runs_.front().done) {
      print(runs_.front().output, progress);
      progress.redraw(true);
      runs_.pop_front();
      ++first_;
    }
    fill();
  }

 private:
  long long cost(const SweepRun& run) const {
    const FlowshopInstance& data = plan_.instances[run.instance].data;
    return static_cast<long long>(data.job_count) * data.machine_count;
  }

  void fill() {
    while (runs_.size() < capacity_) {
      const int number = numbers_.next();
      if (number == 0) return;
      const SweepRun run = sweep_run(plan_, number);
      runs_.push_back({number, starts_.of(run), cost(run), false, false, {}});
      wait_again(first_ + runs_.size() - 1);
    }
  }

  const SweepPlan& plan_;
  NumberCursor numbers_;
  SourceStarts starts_;
  const std::size_t capacity_;
  std::deque<WindowRun> runs_;
  std::size_t first_ = 0;                                // the place of runs_.front()
  std::set<std::pair<long long, std::size_t>> waiting_;  // minus the cost, and the place
};

// The runs a window holds, some hundred bytes each: the whole of a study of some thousand runs, so
// that its longest runs go first and its last ones are short, and 64 per worker beyond.
std::size_t window_capacity(int worker_count) {
  return std::max<std::size_t>(4096, 64 * static_cast<std::size_t>(worker_count));
}

class WorkerPool {
 public:
  WorkerPool(const SweepPlan& plan, int lock_descriptor, RunWindow& window, ProgressLine& progress)
      : plan_(plan), lock_descriptor_(lock_descriptor), window_(window), progress_(progress) {}
  ~WorkerPool() {
    // The workers end when their channels do; one still at a run, when the sweep stops short,
    // is stopped.
    for (Worker& worker : workers_) {
      worker.process.close_channel();
      if (worker.running) worker.process.stop();
    }
    while (!workers_.empty()) wait(std::chrono::milliseconds(1000));
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  std::size_t size() const { return workers_.size(); }

  // Starts one more worker; false when it cannot be started (errno says why).
  bool start() {
    // A worker ends with the sweep, however the sweep ends, so that a killed sweep leaves no run
    // going on that still holds the results folder; it keeps no channel of another.
    ChildSettings settings;
    settings.ends_with_parent = true;
    settings.close_in_child = {lock_descriptor_};
    for (const Worker& worker : workers_) {
      if (worker.process.channel() >= 0)
        settings.close_in_child.push_back(worker.process.channel());
    }
    std::optional<ChildProcess> process = ChildProcess::run_with_channel(
        settings, [&](int channel) { return serve_runs(plan_, channel); });
    if (!process) return false;
    workers_.push_back({std::move(*process), std::nullopt, {}});
    return true;
  }

  // Gives each idle worker the longest waiting run.
  void hand_out() {
    for (Worker& worker : workers_) {
      if (worker.running || worker.process.channel() < 0 || !window_.any_waiting()) continue;
      const std::size_t place = window_.take_longest();
      const WindowRun& next = window_.at(place);
      const Task task{next.number, next.start.run_seed, next.start.rand15_state};
      if (send_whole(worker.process.channel(), &task, sizeof task)) {
        worker.running = place;
      } else {
        window_.wait_again(place);
        worker.process.close_channel();  // the worker is ending
      }
    }
  }

  // Waits at most `timeout` for an answer or the end of a worker, and takes them in: a run done,
  // or, of a worker that ended during a run, its run with what the worker said.
  bool wait(std::chrono::milliseconds timeout) {
    std::vector<ChildProcess*> processes;
    for (Worker& worker : workers_) processes.push_back(&worker.process);
    wait_for_children(processes, timeout);
    bool sound = true;
    for (Worker& worker : workers_) sound &= take_answers(worker);
    for (std::size_t w = 0; w < workers_.size();) {
      if (!workers_[w].process.ended()) {
        ++w;
        continue;
      }
      sound &= take_end(workers_[w]);
      workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(w));
    }
    return sound;
  }

 private:
  bool take_answers(Worker& worker) {
    const int channel = worker.process.channel();
    if (channel < 0) return true;
    char piece[65536];
    for (;;) {
      const ssize_t got = ::recv(channel, piece, sizeof piece, MSG_DONTWAIT);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (got <= 0) {
        worker.process.close_channel();  // the worker is ending
        break;
      }
      worker.received.append(piece, static_cast<std::size_t>(got));
    }
    Answer answer;
    if (!worker.running || worker.received.size() < sizeof answer) return true;
    std::memcpy(&answer, worker.received.data(), sizeof answer);
    if (worker.received.size() < sizeof answer + answer.output_bytes + answer.error_bytes) {
      return true;
    }
    WindowRun& run = window_.at(*worker.running);
    run.output.standard_output = worker.received.substr(sizeof answer, answer.output_bytes);
    run.output.standard_error =
        worker.received.substr(sizeof answer + answer.output_bytes, answer.error_bytes);
    run.sound = answer.problems == 0;
    run.done = true;
    worker.received.clear();
    worker.running.reset();
    progress_.run_done(answer.evaluations);
    return run.sound;
  }

  // A worker that ended: the run it was carrying out is done with what the worker said;
  // anything it said between runs is printed now.
  bool take_end(Worker& worker) {
    const std::optional<int> status = worker.process.exit_status();
    RunOutput said{worker.process.output(), worker.process.errors()};
    if (!worker.running) {
      if (!said.standard_output.empty() || !said.standard_error.empty()) print(said, progress_);
      return true;
    }
    WindowRun& run = window_.at(*worker.running);
    if (status != 0 && status != 1) {
      said.standard_error += run_file(plan_, sweep_run(plan_, run.number).files.front) +
                             ": the run's process ended abnormally\n";
    }
    run.output = std::move(said);
    run.sound = status == 0;
    run.done = true;
    progress_.run_done(0);
    return run.sound;
  }

  const SweepPlan& plan_;
  const int lock_descriptor_;
  RunWindow& window_;
  ProgressLine& progress_;
  std::vector<Worker> workers_;
};

bool carry_out_in_workers(const SweepPlan& plan, const RunRanges& selection, int worker_count,
                          int lock_descriptor, ProgressLine& progress) {
  RunWindow window(plan, selection, window_capacity(worker_count));
  WorkerPool workers(plan, lock_descriptor, window, progress);
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::int64_t>(worker_count, run_total(selection)));
  bool sound = true;
  while (!window.empty()) {
    while (workers.size() < wanted && window.any_waiting()) {
      if (!workers.start()) break;  // tried again when a worker has ended
    }
    if (workers.size() == 0) {
      report_problem("karvo_sweep", std::string("cannot start a worker: ") + std::strerror(errno));
      return false;
    }
    workers.hand_out();
    sound &= workers.wait(std::chrono::milliseconds(1000));
    progress.redraw();
    window.print_done(progress);
  }
  return sound;
}

}  // namespace

bool carry_out_runs(const SweepPlan& plan, const RunRanges& selection, bool carried_on,
                    int worker_count, int lock_descriptor, ProgressLine& progress) {
  if (worker_count <= 1 || run_total(selection) <= 1) {
    return carry_out_in_process(plan, selection, carried_on, progress);
  }
  return carry_out_in_workers(plan, selection, worker_count, lock_descriptor, progress);
}

}  // namespace karvo

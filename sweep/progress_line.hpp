#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace karvo {

// What an interrupted sweep says: how many of the runs it was asked for were done before it
// started, of how many, and the command that carries out the rest.
struct InterruptionNote {
  std::int64_t done_before = 0;
  std::int64_t asked = 0;
  std::string resume_command;  // "karvo_sweep plans/x.toml --resume"
};

// One line on standard error, redrawn in place while a sweep runs: runs done of total,
// evaluations per second, elapsed and estimated remaining time. It is drawn only when standard
// error is a terminal. While it lives, an interrupt (Ctrl-C, SIGINT) ends the sweep at once with
// one line instead, "karvo_sweep: interrupted: 17 of the 60 runs done; `<resume command>` carries
// out the other 43", and exit status 130: a run cut short leaves neither front nor record, and its
// temporaries are removed by the next sweep of every run (--resume too).
class ProgressLine {
 public:
  ProgressLine(int total_runs, const InterruptionNote& note);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void run_done(long long evaluations);
  // Draws the line again, at most ten times a second unless `now` is set.
  void redraw(bool now = false);
  // Removes the line, so that other output can take its place.
  void clear();
  // Removes the line for good; an interrupt ends the process silently again.
  void finish();

 private:
  bool shown_ = false;
  bool drawn_ = false;
  bool finished_ = false;
  int total_ = 0;
  int done_ = 0;
  long long evaluations_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_drawn_;
};

// In a worker process started while a ProgressLine lives: an interrupt ends it silently, as the
// sweep says what there is to say.
void leave_interrupts_to_the_sweep();

}  // namespace karvo

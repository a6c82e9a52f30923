#pragma once

#include <chrono>

namespace karvo {

// One line on standard error, redrawn in place while a sweep runs: runs done of total,
// evaluations per second, elapsed and estimated remaining time. It is drawn only when standard
// error is a terminal.
class ProgressLine {
 public:
  ProgressLine(int total_runs, int evaluations_per_run);

  void run_done(long long evaluations);
  // Draws the line again, at most ten times a second unless `now` is set.
  void redraw(bool now = false);
  // Removes the line, so that other output can take its place.
  void clear();
  // Removes the line for good.
  void finish();

 private:
  bool shown_ = false;
  bool drawn_ = false;
  int total_ = 0;
  int done_ = 0;
  long long evaluations_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_drawn_;
};

}  // namespace karvo

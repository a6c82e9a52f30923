/*
 * Keeps a one-line progress report on standard error, overwritten in place with a carriage return
 * and a terminal erase sequence. A finished run adds to the counts and forces a redraw; unforced
 * redraws are throttled. After finish, redraw returns at once.
 */
#include "sweep/progress_line.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace karvo {

namespace {

std::string duration_text(double seconds) {
  // Rounds to the nearest second: 3725.4 gives 3725, shown as 1:02:05.
  const long long s = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  }
  return text;
}

}  // namespace

ProgressLine::ProgressLine(int total_runs, int /*evaluations_per_run*/)
    : shown_(::isatty(STDERR_FILENO) == 1),
      total_(total_runs),
      start_(std::chrono::steady_clock::now()) {
  redraw(true);
}

void ProgressLine::run_done(long long evaluations) {
  ++done_;
  evaluations_ += evaluations;
  redraw(true);
}

void ProgressLine::redraw(bool now) {
  if (!shown_) return;
  const auto time = std::chrono::steady_clock::now();
  // drawn_ is false after clear, so the line comes back without waiting out the 100 ms.
  if (!now && drawn_ && time - last_drawn_ < std::chrono::milliseconds(100)) return;
  last_drawn_ = time;
  const double elapsed = std::chrono::duration<double>(time - start_).count();
  const double rate = elapsed > 0 ? evaluations_ / elapsed : 0.0;
  std::string remaining = "-";
  // Assumes the remaining runs take the average time so far: 3 of 12 done after 60 s leaves 60 / 3
  // * 9 = 180 s, shown as 3:00.
  if (done_ > 0 && done_ < total_) remaining = duration_text(elapsed / done_ * (total_ - done_));
  if (done_ == total_) remaining = "0:00";
  std::fprintf(stderr, "\r\033[2Kruns %d/%d  %.0f evaluations/s  elapsed %s  remaining %s", done_,
               total_, rate, duration_text(elapsed).c_str(), remaining.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressLine::clear() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\033[2K");
  std::fflush(stderr);
  drawn_ = false;
}

void ProgressLine::finish() {
  clear();
  shown_ = false;
}

}  // namespace karvo

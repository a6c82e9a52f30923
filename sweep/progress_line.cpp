/*
 * Draws a status line on standard error and makes Ctrl-C end the process with a summary. The
 * constructor fills one process-wide record with ready texts and counts, then installs the handler
 * that prints them. run_done advances both the object's counters and the record, redraw and clear
 * keep drawn_ and the record's line_drawn in step, and finish gives SIGINT its default action
 * back. Since record and handler belong to the process, only one ProgressLine should live at a
 * time.
 */
#include "sweep/progress_line.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/process_state.hpp"

namespace karvo {

namespace {

// Rounds to the nearest second before splitting: 59.6 gives 1:00, 3661 gives 1:01:01.
std::string duration_text(double seconds) {
  const long long s = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  }
  return text;
}

// What the interrupt handler writes, made before it can run: only write(2) and _exit(2) are
// called in it, on texts and counts of this record.
struct Interruption {
  char start[64] = {};   // "\r\033[2K" over a drawn line, then "karvo_sweep: interrupted: "
  char middle[64] = {};  // " of the 60 runs done; "
  char end[1024] = {};   // "`karvo_sweep plans/x.toml --resume` carries out the other "
  std::int64_t asked = 0;
  volatile std::sig_atomic_t done = 0;
  volatile std::sig_atomic_t line_drawn = 0;
};
ProcessWide<Interruption> interruption;

// write may take only part of the text, so the loop goes on with the rest; on an error it gives
// up.
void write_text(const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    const ssize_t written = ::write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

// `number` in decimal, into `text` (of at least 24 characters).
void decimal(std::int64_t number, char* text) {
  char digits[24];
  int count = 0;
  // Digits come out lowest first and are reversed below; the do-while makes 0 print as one digit.
  // The number must not be negative.
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
  text[count] = '\0';
}

extern "C" void say_interrupted(int) {
  char number[24];
  write_text(interruption.line_drawn != 0 ? "\r\033[2K" : "");
  write_text(interruption.start);
  decimal(interruption.done, number);
  write_text(number);
  write_text(interruption.middle);
  write_text(interruption.end);
  decimal(interruption.asked - interruption.done, number);
  write_text(number);
  write_text("\n");
  ::_exit(128 + SIGINT);
}

void copy_into(char* into, std::size_t size, const std::string& text) {
  std::snprintf(into, size, "%s", text.c_str());
}

}  // namespace

ProgressLine::ProgressLine(int total_runs, const InterruptionNote& note)
    : shown_(::isatty(STDERR_FILENO) == 1),
      total_(total_runs),
      start_(std::chrono::steady_clock::now()) {
  copy_into(interruption.start, sizeof interruption.start, "karvo_sweep: interrupted: ");
  copy_into(interruption.middle, sizeof interruption.middle,
            " of the " + std::to_string(note.asked) + " runs done; ");
  copy_into(interruption.end, sizeof interruption.end,
            "`" + note.resume_command + "` carries out the other ");
  interruption.asked = note.asked;
  // Starts from the runs done earlier, whereas done_ starts at 0: with 15 done before and 60
  // asked, two run_done calls make the handler say 17 of the 60, and 43 others.
  interruption.done = static_cast<std::sig_atomic_t>(note.done_before);
  // Installed after the record is filled, since an interrupt may call the handler at once.
  std::signal(SIGINT, say_interrupted);
  redraw(true);
}

ProgressLine::~ProgressLine() {
  finish();
}

void ProgressLine::run_done(long long evaluations) {
  ++done_;
  evaluations_ += evaluations;
  interruption.done = interruption.done + 1;
  redraw(true);
}

void ProgressLine::redraw(bool now) {
  if (!shown_) return;
  const auto time = std::chrono::steady_clock::now();
  // After clear, drawn_ is false, so the next call draws without waiting out the 100 ms.
  if (!now && drawn_ && time - last_drawn_ < std::chrono::milliseconds(100)) return;
  last_drawn_ = time;
  const double elapsed = std::chrono::duration<double>(time - start_).count();
  const double rate = elapsed > 0 ? evaluations_ / elapsed : 0.0;
  std::string remaining = "-";
  // Mean time per finished run times the runs left: 4 of 10 done after 120 s gives 30 * 6 = 180 s,
  // shown as 3:00. While runs are left but none is done there is no mean, and the dash stays.
  if (done_ > 0 && done_ < total_) remaining = duration_text(elapsed / done_ * (total_ - done_));
  if (done_ == total_) remaining = "0:00";
  std::fprintf(stderr, "\r\033[2Kruns %d/%d  %.0f evaluations/s  elapsed %s  remaining %s", done_,
               total_, rate, duration_text(elapsed).c_str(), remaining.c_str());
  std::fflush(stderr);
  drawn_ = true;
  interruption.line_drawn = 1;
}

void ProgressLine::clear() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\033[2K");
  std::fflush(stderr);
  drawn_ = false;
  interruption.line_drawn = 0;
}

void ProgressLine::finish() {
  // The destructor calls this again after an explicit finish; the flag keeps it from resetting a
  // SIGINT action set in between.
  if (finished_) return;
  finished_ = true;
  clear();
  shown_ = false;
  std::signal(SIGINT, SIG_DFL);
}

void leave_interrupts_to_the_sweep() {
  // A forked process inherits the handler and a copy of the record, and would print a summary of
  // its own.
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace karvo

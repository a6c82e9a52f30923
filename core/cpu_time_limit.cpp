#include "core/cpu_time_limit.hpp"

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace karvo {

ProcessWide<CpuTimeLimit> cpu_time_limit;

namespace {

void note_limit_passed(int) {
  cpu_time_limit.passed = 1;
}

void set_timer(long long microseconds) {
  itimerval value{};
  value.it_value.tv_sec = static_cast<time_t>(microseconds / 1000000);
  value.it_value.tv_usec = static_cast<suseconds_t>(microseconds % 1000000);
  setitimer(ITIMER_PROF, &value, nullptr);
}

double seconds_of(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The process's CPU seconds. Some kernels give the process's clock without the running thread's
// time since its last tick (measured: a read returns what the thread's clock gave at the read
// before), so the thread's own clock, exact for the one thread a run has, bounds it below.
double process_cpu_seconds() {
  return std::max(seconds_of(CLOCK_PROCESS_CPUTIME_ID), seconds_of(CLOCK_THREAD_CPUTIME_ID));
}

// Arms the timer for the nearest of the limit and the marks, `now` seconds into the run.
void arm_for_nearest(double now) {
  double nearest = cpu_time_limit.limit;
  for (const TimeMark& mark : cpu_time_limit.marks) nearest = std::min(nearest, mark.seconds);
  set_timer(std::max(1LL, std::llround((nearest - now) * 1e6)));
}

}  // namespace

void arm_cpu_time_limit(double seconds) {
  cpu_time_limit.passed = 0;
  cpu_time_limit.marks = {};
  struct sigaction action {};
  action.sa_handler = note_limit_passed;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGPROF, &action, nullptr);
  cpu_time_limit.start = process_cpu_seconds();
  cpu_time_limit.limit = seconds;
  set_timer(std::max(1LL, std::llround(seconds * 1e6)));
}

void disarm_cpu_time_limit() {
  set_timer(0);
  cpu_time_limit.passed = 0;
  cpu_time_limit.marks = {};
}

double run_cpu_seconds() {
  return process_cpu_seconds() - cpu_time_limit.start;
}

void set_time_mark(MarkSlot slot, const TimeMark& mark) {
  cpu_time_limit.marks[static_cast<std::size_t>(slot)] = mark;
  arm_for_nearest(run_cpu_seconds());
}

void take_passed_time() {
  cpu_time_limit.passed = 0;
  const double now = run_cpu_seconds();
  const int count = settings.evaluation_count;
  if (now >= cpu_time_limit.limit) {
    int& budget = settings.preset.evaluation_budget;
    budget = std::min(budget, count);
    cpu_time_limit.marks = {};
    return;
  }
  for (TimeMark& mark : cpu_time_limit.marks) {
    if (now < mark.seconds) continue;
    const int end = std::max(count, mark.least);
    settings.phase_end = std::min(settings.phase_end, end);
    if (mark.ends != nullptr) *mark.ends = std::min(*mark.ends, end);
    mark = TimeMark{};
  }
  arm_for_nearest(now);
}

}  // namespace karvo

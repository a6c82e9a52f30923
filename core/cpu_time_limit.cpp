#include "core/cpu_time_limit.hpp"

#include <sys/time.h>

#include <cmath>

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

}  // namespace

void arm_cpu_time_limit(double seconds) {
  cpu_time_limit.passed = 0;
  struct sigaction action {};
  action.sa_handler = note_limit_passed;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGPROF, &action, nullptr);
  set_timer(std::max(1LL, std::llround(seconds * 1e6)));
}

void disarm_cpu_time_limit() {
  set_timer(0);
  cpu_time_limit.passed = 0;
}

}  // namespace karvo

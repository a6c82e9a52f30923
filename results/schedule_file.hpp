#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A schedules file, beside a run's front: one line per point of the front, in the front's order,
// "<makespan>\t<tardiness>\t<job> <job> ... <job>\n", the jobs in processing order numbered from
// 1 as the instance file lists them.

namespace karvo {

struct Schedule {
  std::int64_t makespan = 0;
  std::int64_t tardiness = 0;
  std::vector<std::int32_t> jobs;  // numbered from 1

  friend bool operator==(const Schedule&, const Schedule&) = default;
};

// Appends the line of one schedule; `sequence` holds the jobs numbered from 0, as a run does.
void append_schedule_line(std::string& text, std::int32_t makespan, std::int32_t tardiness,
                          std::span<const std::int32_t> sequence);

// Parses the text of a schedules file. Fields may be separated by any white space; every line
// holds two objectives and at least one job. Returns an empty string when sound, otherwise
// "line <k>: " and what is wrong.
std::string parse_schedules(std::string_view text, std::vector<Schedule>& schedules);

}  // namespace karvo

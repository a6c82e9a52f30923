/*
 * Turns schedules into lines of text and back. The writer takes jobs numbered from 0 and stores
 * them from 1; the parser leaves them numbered from 1, so parsed jobs need 1 subtracted before
 * they are written again. Parsing takes one line at a time off the front of the text, splits it at
 * white space and stops at the first unsound line, with the schedules of the lines before it still
 * in the output.
 */
#include "results/schedule_file.hpp"


#include "results/text_fields.hpp"

namespace karvo {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The white-space separated fields of one line.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    // The piece is empty when the line ends in white space, which must not count as a field.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

}  // namespace

void append_schedule_line(std::string& text, std::int32_t makespan, std::int32_t tardiness,
                          std::span<const std::int32_t> sequence) {
  text += std::to_string(makespan);
  text += '\t';
  text += std::to_string(tardiness);
  text += '\t';
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(sequence[i] + 1);
  }
  text += '\n';
}

std::string parse_schedules(std::string_view text, std::vector<Schedule>& schedules) {
  schedules.clear();
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a final '\n', `end` is npos and npos + 1 wraps to 0: nothing would be removed and
    // the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::vector<std::string_view> fields = fields_of(line);
    // Blank lines are skipped after being counted, so the reported number matches the file.
    if (fields.empty()) continue;
    Schedule schedule;
    bool sound = fields.size() >= 3 && parse_whole(fields[0], schedule.makespan) &&
                 parse_whole(fields[1], schedule.tardiness);
    for (std::size_t f = 2; sound && f < fields.size(); ++f) {
      std::int32_t job = 0;
      sound = parse_whole(fields[f], job) && job >= 1;
      schedule.jobs.push_back(job);
    }
    if (!sound) {
      return "line " + std::to_string(line_number) +
             ": expected the makespan, the tardiness and the jobs numbered from 1";
    }
    schedules.push_back(std::move(schedule));
  }
  return {};
}

}  // namespace karvo

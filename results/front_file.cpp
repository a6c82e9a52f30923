/*
 * Writes and reads the tab-terminated lines of a front file. parse_front cuts the text into lines
 * and passes the non-blank ones to parse_front_line, holding back its verdict on blank lines until
 * it sees whether a point follows.
 */
#include "results/front_file.hpp"

#include "results/text_fields.hpp"

namespace karvo {

namespace {

// One line without its line end: "<int>\t<int>\t" and nothing else.
bool parse_front_line(std::string_view line, FrontPoint& point) {
  std::int32_t makespan = 0;
  std::int32_t tardiness = 0;
  if (!take_integer(line, makespan) || !take_text(line, "\t")) return false;
  if (!take_integer(line, tardiness) || !take_text(line, "\t")) return false;
  point = {makespan, tardiness};
  // Whatever the calls above left over makes the line unsound, such as the x in "5\t7\tx".
  return line.empty();
}

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

void append_front_line(std::string& text, std::span<const std::int32_t> objectives) {
  for (const std::int32_t objective : objectives) {
    text += std::to_string(objective);
    text += '\t';
  }
  text += '\n';
}

std::string parse_front(std::string_view text, std::vector<FrontPoint>& points) {
  points.clear();
  int line_number = 0;
  int first_blank_line = 0;  // of the blank lines seen since the last point
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a line end the rest of the text is the last line; npos + 1 would wrap to 0, remove
    // nothing and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (is_blank(line)) {
      if (first_blank_line == 0) first_blank_line = line_number;
      continue;
    }
    FrontPoint point;
    if (first_blank_line != 0 || !parse_front_line(line, point)) {
      // The points read before the unsound line remain in `points`.
      return "line " + std::to_string(first_blank_line != 0 ? first_blank_line : line_number) +
             ": expected two integers, each followed by a tab";
    }
    points.push_back(point);
  }
  return {};
}

}  // namespace karvo

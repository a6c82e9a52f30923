/*
 * Reads front file names and texts with a small consuming parser. take_integer and take_text cut
 * what they matched off the start of a string_view and leave it alone on failure, and their
 * callers chain them so that the first mismatch ends the parse.
 */
#include "report/front_file.hpp"

#include <charconv>

#include "core/file_names.hpp"

namespace karvo {

namespace {

// Reads a decimal integer at the start of `text` and drops it from `text`.
template <typename Integer>
bool take_integer(std::string_view& text, Integer& value) {
  // from_chars takes a minus sign but no plus sign or leading space, and fails on a value too
  // large for Integer, such as 2147483648 for 32 bits.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

bool take_text(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

// One line without its line end: "<int>\t<int>\t" and nothing else.
bool parse_front_line(std::string_view line, FrontPoint& point) {
  // Read as 32 bits, though FrontPoint is wider, so that larger values are refused.
  std::int32_t makespan = 0;
  std::int32_t tardiness = 0;
  if (!take_integer(line, makespan) || !take_text(line, "\t")) return false;
  if (!take_integer(line, tardiness) || !take_text(line, "\t")) return false;
  point = {makespan, tardiness};
  return line.empty();
}

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

std::optional<FrontFileName> parse_front_file_name(std::string_view file_name) {
  std::string_view rest = file_name;
  FrontFileName name;
  // "flowshop_KARVO_F2_50_3.dat" gives fun_type 2, job_count 50 and replication 3.
  if (!take_text(rest, "flowshop_KARVO_F") || !take_integer(rest, name.fun_type) ||
      !take_text(rest, "_") || !take_integer(rest, name.job_count) || !take_text(rest, "_") ||
      !take_integer(rest, name.replication) || rest != ".dat") {
    return std::nullopt;
  }
  if (name.fun_type < 0 || name.replication < 0 || name.job_count < 1 || name.job_count > 999) {
    return std::nullopt;
  }
  // Leading zeros, which from_chars accepts, would not survive writing the name again.
  const std::string written = front_file_name(name.fun_type, name.job_count, name.replication);
  if (written != "ParetoFront/" + std::string(file_name)) return std::nullopt;
  return name;
}

std::string parse_front(std::string_view text, std::vector<FrontPoint>& points) {
  points.clear();
  int line_number = 0;
  int first_blank_line = 0;  // of the blank lines seen since the last point
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Drops the newline too; a last line without one empties the text and so ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (is_blank(line)) {
      if (first_blank_line == 0) first_blank_line = line_number;
      continue;
    }
    FrontPoint point;
    if (first_blank_line != 0 || !parse_front_line(line, point)) {
      return "line " + std::to_string(first_blank_line != 0 ? first_blank_line : line_number) +
             ": expected two integers, each followed by a tab";
    }
    points.push_back(point);
  }
  return {};
}

}  // namespace karvo

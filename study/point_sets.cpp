/*
 * Turns the text of a front file into numbered sets of points, one line at a time, and stops at
 * the first faulty line with a message naming it. Each data line is cut into fields, its fields
 * are read as numbers, and the point joins the set given by its third field or by the blank lines
 * passed so far. The fields are views into the text, but the sets hold plain numbers and don't
 * depend on it afterwards.
 */
#include "study/point_sets.hpp"

#include <charconv>
#include <cmath>
#include <map>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"

namespace karvo {

namespace {

bool is_blank(char c) {
  // '\r' counts as a blank, so the one left by a "\r\n" line end never becomes part of the last
  // field.
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits a line into its fields: separated by blanks, or by one comma with blanks around it.
std::string split_numbers(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < line.size() && is_blank(line[i])) ++i;
  };
  skip_blanks();
  bool after_comma = false;
  while (i < line.size()) {
    // A comma here has no field before it: it opens the line or follows another comma, as in
    // "1,,2".
    if (line[i] == ',') return after_comma || fields.empty() ? "an empty field" : "";
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i]) && line[i] != ',') ++i;
    fields.push_back(line.substr(start, i - start));
    skip_blanks();
    after_comma = i < line.size() && line[i] == ',';
    if (after_comma) {
      ++i;
      skip_blanks();
      // A comma at the end of the line promises a field that never comes, as in "1,2,".
      if (i == line.size()) return "an empty field";
    }
  }
  return {};
}

bool read_number(std::string_view field, double& value) {
  // std::from_chars takes no leading '+', so one is removed first.
  if (field.starts_with('+')) field.remove_prefix(1);
  if (field.empty() || field.front() == '+') return false;
  const auto [end, error] =
      std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::general);
  // The end must be reached, or "12abc" would pass as 12; std::from_chars also reads "inf" and
  // "nan", which isfinite turns away.
  return error == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

}  // namespace

// After an error `sets` may hold the points of the lines before it, so it's only of use when the
// returned string is empty.
std::string parse_point_sets(std::string_view text, std::vector<PointSet>& sets) {
  sets.clear();
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  std::map<int, std::size_t> position;  // set number -> index into sets
  std::size_t columns = 0;
  std::vector<std::string_view> fields;
  // In a file of two columns, the number of the set the next point starts or continues, and
  // whether a blank line came since the last point.
  int blank_set = 0;
  bool after_blank = false;
  for (int line_number = 1; !text.empty(); ++line_number) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t first = line.find_first_not_of(" \t\r\v\f");
    if (first == std::string_view::npos) {
      after_blank = true;
      continue;
    }
    // `after_blank` is left as it is, so a comment between a blank line and the next point doesn't
    // undo the separation.
    if (line[first] == '#') continue;
    const std::string at = "line " + std::to_string(line_number) + ": ";
    if (const std::string problem = split_numbers(line, fields); !problem.empty()) {
      return at + problem;
    }
    if (fields.size() != 2 && fields.size() != 3) {
      return at + "expected 2 numbers (makespan, tardiness) or 3 (and a set), found " +
             std::to_string(fields.size());
    }
    if (columns == 0) columns = fields.size();
    if (fields.size() != columns) {
      return at + std::to_string(fields.size()) + " numbers, the lines before hold " +
             std::to_string(columns);
    }
    Point2D point;
    for (std::size_t f = 0; f < 2; ++f) {
      double& value = f == 0 ? point.x : point.y;
      if (!read_number(fields[f], value)) {
        return at + "'" + printable(fields[f].substr(0, 40)) + "' is not a finite number";
      }
    }
    int set = 0;
    if (columns == 2 && after_blank && !sets.empty()) {
      // A blank line between points starts a new set, as R's eaf package reads them: the sets
      // of such a file are numbered from 1.
      if (blank_set == 0) sets.front().set = blank_set = 1;
      if (blank_set == max_point_set_number) {
        return at + "more than " + std::to_string(max_point_set_number) + " sets";
      }
      ++blank_set;
    }
    after_blank = false;
    if (columns == 2) set = blank_set;
    if (columns == 3) {
      const std::string_view field = fields[2];
      const auto [end_of_set, error] =
          std::from_chars(field.data(), field.data() + field.size(), set);
      // "2.0" is refused because reading stops at the point, and so is "+2", unlike in the
      // coordinates.
      if (error != std::errc() || end_of_set != field.data() + field.size() || set < 1 ||
          set > max_point_set_number) {
        return at + "set '" + printable(field.substr(0, 40)) +
               "' is not a whole number from 1 to " + std::to_string(max_point_set_number);
      }
    }
    // Set numbers 3, 1, 3 give indices 0, 1, 0: a known number keeps its index, so a set's lines
    // needn't be adjacent.
    const auto [found, added] = position.try_emplace(set, sets.size());
    if (added) sets.push_back({set, {}});
    sets[found->second].points.push_back(point);
  }
  if (sets.empty() && columns == 0) sets.push_back({0, {}});
  return {};
}

std::optional<std::vector<PointSet>> read_point_set_file(const std::filesystem::path& path) {
  const std::optional<std::string> text = read_file_or_report(path.string());
  if (!text) return std::nullopt;
  std::vector<PointSet> sets;
  if (const std::string problem = parse_point_sets(*text, sets); !problem.empty()) {
    report_problem(path.string(), problem);
    return std::nullopt;
  }
  return sets;
}

}  // namespace karvo

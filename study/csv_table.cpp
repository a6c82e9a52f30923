/*
 * Reads CSV text one line at a time: the first line that is not blank becomes the header and each
 * later one a row. Lines are cut out before quotes are looked at, so a quoted field cannot run
 * over a line end. A problem is returned as text, an empty string meaning success; reading stops
 * at the first one, with the rows before it already in the table.
 */
#include "study/csv_table.hpp"

#include <algorithm>

#include "core/input_file.hpp"

namespace karvo {

namespace {

// Splits one line (without its line end) into fields; returns what is wrong, or nothing.
std::string split_fields(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  std::size_t i = 0;
  while (true) {
    field.clear();
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) return "a quoted field is not closed";
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != ',') return "text after a quoted field";
    } else {
      while (i < line.size() && line[i] != ',') {
        if (line[i] == '"') return "a quote inside an unquoted field";
        field += line[i++];
      }
    }
    fields.push_back(field);
    // The end is tested after the field is stored, so a trailing comma gives a last empty field:
    // "a," becomes "a" and "".
    if (i >= line.size()) return {};
    ++i;  // the comma
  }
}

}  // namespace

std::optional<std::size_t> CsvTable::column(std::string_view name) const {
  const auto found = std::find(header.begin(), header.end(), name);
  if (found == header.end()) return std::nullopt;
  return static_cast<std::size_t>(found - header.begin());
}

std::string parse_csv_table(std::string_view text, CsvTable& table) {
  table = {};
  // Left in place, the mark would become part of the first column's name, and column() would not
  // find that column.
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  bool have_header = false;
  std::vector<std::string> fields;
  for (int line_number = 1; !text.empty(); ++line_number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Spaces and tabs alone make a line blank, even in a table of one column. The loop still
    // counts it, so later messages name the right line.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const std::string at = "line " + std::to_string(line_number) + ": ";
    if (const std::string problem = split_fields(line, fields); !problem.empty()) {
      return at + problem;
    }
    if (!have_header) {
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (std::find(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(f), fields[f]) !=
            fields.begin() + static_cast<std::ptrdiff_t>(f)) {
          return at + "the header names column '" + fields[f] + "' twice";
        }
      }
      table.header = fields;
      have_header = true;
      continue;
    }
    if (fields.size() != table.header.size()) {
      return at + std::to_string(fields.size()) + " fields, the header names " +
             std::to_string(table.header.size());
    }
    table.rows.push_back({line_number, fields});
  }
  if (!have_header) return "line 1: no header line";
  return {};
}

}  // namespace karvo

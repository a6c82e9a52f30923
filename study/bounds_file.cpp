/*
 * Reads normalisation bounds back from CSV text into a map by instance, finding its columns by
 * names built from the pair of objectives. The same four names, in the same order, make up the
 * header text for writing, so both directions agree. Reading stops at the first problem and
 * returns it; the rows accepted before it stay in the map, so the result has to be checked before
 * the map is used.
 */
#include "study/bounds_file.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/diagnostics.hpp"
#include "study/csv_table.hpp"

namespace karvo {

namespace {

// The columns of the four values, by the objectives' short names.
std::array<std::string, 4> value_columns(const ObjectivePair& objectives) {
  std::array<std::string, 4> columns;
  // The order is ideal, ideal, nadir, nadir, alternating between the two objectives: v = 3 gives
  // the nadir of the second. The comparisons and the bounds built in parse_bounds_file index by
  // this order.
  for (std::size_t v = 0; v < columns.size(); ++v) {
    columns[v] =
        std::string(v < 2 ? "ideal_" : "nadir_") + std::string(objective_label(objectives[v % 2]));
  }
  return columns;
}

std::optional<double> finite_number(std::string_view field) {
  double value = 0.0;
  // std::from_chars takes no leading plus sign, but it does read "inf" and "nan", hence the
  // finiteness test below.
  if (field.starts_with('+')) field.remove_prefix(1);
  const auto [end, error] =
      std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::general);
  if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string bounds_value_columns(const ObjectivePair& objectives) {
  const std::array<std::string, 4> columns = value_columns(objectives);
  return columns[0] + "," + columns[1] + "," + columns[2] + "," + columns[3];
}

std::string parse_bounds_file(std::string_view text,
                              std::map<std::string, NormalisationBounds>& bounds,
                              const ObjectivePair& objectives) {
  bounds.clear();
  // The qualification is needed because the local variable hides the function of the same name,
  // even in its own initialiser.
  const std::array<std::string, 4> value_columns = karvo::value_columns(objectives);
  CsvTable table;
  if (std::string problem = parse_csv_table(text, table); !problem.empty()) return problem;
  const std::optional<std::size_t> instance = table.column("instance");
  if (!instance) return "line 1: no column 'instance'";
  std::array<std::size_t, 4> columns{};
  for (std::size_t v = 0; v < value_columns.size(); ++v) {
    const std::optional<std::size_t> column = table.column(value_columns[v]);
    if (!column) return "line 1: no column '" + std::string(value_columns[v]) + "'";
    columns[v] = *column;
  }
  for (const CsvRow& row : table.rows) {
    const std::string at = "line " + std::to_string(row.line) + ": ";
    const std::string& name = row.fields[*instance];
    if (name.empty()) return at + "no instance";
    std::array<double, 4> values{};
    std::size_t missing = 0;
    for (std::size_t v = 0; v < columns.size(); ++v) {
      const std::string& field = row.fields[columns[v]];
      if (field == "NA") {
        ++missing;
        continue;
      }
      const std::optional<double> value = finite_number(field);
      if (!value) {
        return at + std::string(value_columns[v]) + " '" + printable(field.substr(0, 40)) +
               "' is neither a finite number nor NA";
      }
      values[v] = *value;
    }
    // A row of four NAs is passed over before the check for repeated names, so it never counts as
    // a first or second entry of its instance.
    if (missing == columns.size()) continue;
    if (missing > 0) return at + "some of the bounds of '" + printable(name) + "' are NA";
    // Equal values pass: an instance whose points share a coordinate has its nadir on its ideal
    // there.
    if (values[2] < values[0] || values[3] < values[1]) {
      return at + "the nadir of '" + printable(name) + "' lies below its ideal";
    }
    if (!bounds
             .try_emplace(name, NormalisationBounds{{values[0], values[1]}, {values[2], values[3]}})
             .second) {
      return at + "instance '" + printable(name) + "' again";
    }
  }
  return {};
}

}  // namespace karvo

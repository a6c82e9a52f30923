#include "results/snapshot_file.hpp"

#include <algorithm>
#include <charconv>

namespace karvo {

namespace {

std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t end = line.find(separator);
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}

template <typename Integer>
bool parse_integer(std::string_view text, Integer& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

void append_snapshot_line(std::string& text, std::int64_t evaluations,
                          std::span<const std::int32_t> objectives) {
  text += std::to_string(evaluations);
  for (const std::int32_t objective : objectives) {
    text += '\t';
    text += std::to_string(objective);
  }
  text += "\t\n";
}

std::string parse_snapshots(std::string_view text, std::vector<Snapshot>& snapshots) {
  snapshots.clear();
  std::vector<std::string_view> lines = split(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  for (std::size_t l = 0; l < lines.size(); ++l) {
    std::string_view line = lines[l];
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string_view> fields = split(line, '\t');
    std::int64_t evaluations = 0;
    std::int32_t makespan = 0;
    std::int32_t tardiness = 0;
    if (fields.size() != 4 || !fields[3].empty() || !parse_integer(fields[0], evaluations) ||
        !parse_integer(fields[1], makespan) || !parse_integer(fields[2], tardiness)) {
      return "line " + std::to_string(l + 1) + ": expected three integers, each followed by a tab";
    }
    if (snapshots.empty() || snapshots.back().evaluations != evaluations) {
      snapshots.push_back({evaluations, {}});
    }
    snapshots.back().points.push_back({makespan, tardiness});
  }
  std::stable_sort(snapshots.begin(), snapshots.end(), [](const Snapshot& a, const Snapshot& b) {
    return a.evaluations < b.evaluations;
  });
  return {};
}

}  // namespace karvo

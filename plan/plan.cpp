/*
 * Finds where a plan's keys were written, for messages, and expands the names and ranges of
 * built-in Taillard instances.
 */
#include "plan/plan.hpp"

#include <charconv>
#include <cstdio>

#include "core/limits.hpp"

namespace karvo {

PlanPlace place_of(const Plan& plan, const std::string& name) {
  // Drops one dotted part per pass: "experiment.seed", then "experiment", then the plan's start.
  for (std::string key = name;;) {
    if (const auto found = plan.places.find(key); found != plan.places.end()) return found->second;
    const std::size_t dot = key.rfind('.');
    if (dot == std::string::npos) break;
    key.resize(dot);
  }
  const auto start = plan.places.find("");
  return start != plan.places.end() ? start->second : PlanPlace{};
}

namespace {

// The number of "ta001" .. "ta120", or 0.
int taillard_number(std::string_view name) {
  int number = 0;
  if (name.size() != 5 || !name.starts_with("ta")) return 0;
  const auto [end, error] = std::from_chars(name.data() + 2, name.data() + 5, number);
  // Parsing stops at the first non-digit, so "ta0x1" is caught by where it ended, not by an error.
  if (error != std::errc{} || end != name.data() + 5) return 0;
  return number >= 1 && number <= taillard_instance_count ? number : 0;
}

}  // namespace

std::vector<std::string> taillard_names_in(std::string_view text) {
  const std::size_t dash = text.find('-');
  const int first = taillard_number(text.substr(0, dash));
  const int last = dash == std::string_view::npos ? first : taillard_number(text.substr(dash + 1));
  std::vector<std::string> names;
  // An unreadable last name gives 0, which is below any valid first, so this also refuses
  // "ta021-x".
  if (first == 0 || last < first) return names;
  for (int number = first; number <= last; ++number) {
    char name[8];
    std::snprintf(name, sizeof name, "ta%03d", number);
    names.emplace_back(name);
  }
  return names;
}

}  // namespace karvo

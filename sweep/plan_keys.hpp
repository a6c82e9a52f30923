#pragma once

#include <string>
#include <string_view>

namespace karvo {

// One key of the plan format, as --help explains it.
struct PlanKey {
  std::string_view name;      // "experiment.seed"
  std::string_view fallback;  // the value taken when the plan leaves the key out
  std::string_view meaning;
};

// The key called `name`, or null when the plan format has none.
const PlanKey* find_plan_key(std::string_view name);

// Whether `name` is a table of the plan format ("experiment", "instance", ...).
bool is_plan_section(std::string_view name);

// Every key with its default and meaning, one per line, grouped by table.
std::string plan_keys_help();

}  // namespace karvo

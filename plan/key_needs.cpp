#include "plan/key_needs.hpp"

#include <algorithm>
#include <vector>

#include "plan/configurations.hpp"
#include "plan/plan_keys.hpp"

namespace karvo {

namespace {

template <typename Target>
std::span<const PlanKey<Target>> keys_of();

template <>
std::span<const PlanKey<Plan>> keys_of<Plan>() {
  return plan_keys();
}

template <>
std::span<const PlanKey<InstanceEntry>> keys_of<InstanceEntry>() {
  return instance_keys();
}

bool lists(const std::span<const std::string_view> keys, std::string_view name) {
  return std::find(keys.begin(), keys.end(), name) != keys.end();
}

// Whether some value of `key` reads the key called `name`, and not all of them.
template <typename Target>
bool decides(const PlanKey<Target>& key, std::string_view name) {
  return std::any_of(key.needs.begin(), key.needs.end(),
                     [&](const KeyNeeds<Target>& needs) { return lists(needs.keys, name); });
}

// The conditions of values_reading, each once, those of the deciding keys first.
template <typename Target>
void add_conditions(std::string_view name, std::vector<std::string>& conditions) {
  for (const PlanKey<Target>& key : keys_of<Target>()) {
    if (!decides(key, name)) continue;
    add_conditions<Target>(key.full_name(), conditions);
    std::string values;
    for (const KeyNeeds<Target>& needs : key.needs) {
      if (lists(needs.keys, name)) values += (values.empty() ? "" : " or ") + needs.when;
    }
    if (std::find(conditions.begin(), conditions.end(), values) == conditions.end()) {
      conditions.push_back(values);
    }
  }
}

}  // namespace

template <typename Target>
bool key_is_read(std::string_view name, const Target& target) {
  for (const PlanKey<Target>& key : keys_of<Target>()) {
    if (!decides(key, name)) continue;
    const bool has_a_reading_value =
        std::any_of(key.needs.begin(), key.needs.end(), [&](const KeyNeeds<Target>& needs) {
          return lists(needs.keys, name) && needs.holds(target);
        });
    if (!has_a_reading_value || !key_is_read(key.full_name(), target)) return false;
  }
  return true;
}

template <typename Target>
std::string values_reading(std::string_view name) {
  std::vector<std::string> conditions;
  add_conditions<Target>(name, conditions);
  std::string text;
  for (const std::string& condition : conditions) text += (text.empty() ? "" : " and ") + condition;
  return text;
}

template bool key_is_read<Plan>(std::string_view, const Plan&);
template bool key_is_read<InstanceEntry>(std::string_view, const InstanceEntry&);
template std::string values_reading<Plan>(std::string_view);
template std::string values_reading<InstanceEntry>(std::string_view);

namespace {

// Whether the key called `decider` decides, itself or through the keys it decides, whether the
// key called `name` is read.
bool decides_whether_read(std::string_view decider, std::string_view name) {
  for (const PlanKey<Plan>& key : plan_keys()) {
    if (decides(key, name) &&
        (key.full_name() == decider || decides_whether_read(decider, key.full_name()))) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> keys_no_run_reads(const Plan& plan) {
  // The plan's own values are those of its first configuration. Only the swept keys that decide
  // whether a key it does not read is read can change that: their combinations are the rest.
  std::vector<std::string> unread;
  for (const PlanKey<Plan>& key : plan_keys()) {
    const std::string name = key.full_name();
    if (!values_reading<Plan>(name).empty() && !key_is_read(name, plan)) unread.push_back(name);
  }
  Plan deciding = plan;
  std::erase_if(deciding.swept, [&](const SweptKey& swept) {
    return std::none_of(unread.begin(), unread.end(), [&](const std::string& name) {
      return decides_whether_read(swept.name, name);
    });
  });
  if (deciding.swept.empty()) return unread;
  for (const Configuration& configuration : configurations_of(deciding)) {
    deciding.algorithm = configuration.algorithm;
    std::erase_if(unread, [&](const std::string& name) { return key_is_read(name, deciding); });
  }
  return unread;
}

void check_keys_read(const Plan& plan, PlanProblems& problems) {
  for (const std::string& name : keys_no_run_reads(plan)) {
    const std::string what = "'" + name + "' is read only with " + values_reading<Plan>(name) +
                             ", which no run of this plan has";
    const auto setting = plan.set_on_command_line.find(name);
    if (setting != plan.set_on_command_line.end()) {
      problems.of_plan("--set '" + setting->second + "': " + what);
    } else if (!plan.is_recorded && plan.places.contains(name)) {
      problems.at(place_of(plan, name), what);
    }
  }
}

}  // namespace karvo

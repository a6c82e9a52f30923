#include "plan/key_needs.hpp"

#include <algorithm>
#include <functional>
#include <optional>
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
  std::vector<std::string> unread;
  for (const PlanKey<Plan>& key : plan_keys()) {
    const std::string name = key.full_name();
    // In a plan without [[configuration]], its own values are those of its first configuration.
    const bool read_by_own_values = plan.configurations.empty() && key_is_read(name, plan);
    if (!values_reading<Plan>(name).empty() && !read_by_own_values) unread.push_back(name);
  }
  // Only the swept keys that decide whether a key not read yet is read can change that: their
  // combinations are the rest.
  Plan deciding = plan;
  std::erase_if(deciding.swept, [&](const SweptKey& swept) {
    return std::none_of(unread.begin(), unread.end(), [&](const std::string& name) {
      return decides_whether_read(swept.name, name);
    });
  });
  if (deciding.swept.empty() && plan.configurations.empty()) return unread;
  for (const Configuration& configuration : configurations_of(deciding)) {
    deciding.algorithm = configuration.algorithm;
    std::erase_if(unread, [&](const std::string& name) { return key_is_read(name, deciding); });
  }
  return unread;
}

namespace {

// The configuration as the messages name it: "configuration 'memetic'", or by the values of the
// swept keys but `skipped`: "the configuration kind=iterated-greedy".
std::string configuration_named(const std::string& name, const Configuration& configuration,
                                const std::string& skipped) {
  std::string values;
  const std::string short_name = skipped.substr(skipped.find('.') + 1) + "=";
  std::size_t at = 0;
  while (at < configuration.label.size()) {
    const std::size_t next =
        std::min(configuration.label.find(' ', at + 1), configuration.label.size());
    const std::string item = configuration.label.substr(at + 1, next - at - 1);
    if (!item.starts_with(short_name)) values += " " + item;
    at = next;
  }
  if (!name.empty()) return "configuration '" + name + "'" + values;
  return "the configuration" + (values.empty() ? std::string(" of the plan's own values") : values);
}

// Refuses each swept key of `own` (a plan, or the [[configuration]] called `name` of it) that one
// of its combinations does not read: its values would give that combination's runs again and
// again under other names. Of a plan without [[configuration]], which could always do so, each is
// only said, as a note. `place` gives where the key was set, or none when it was not in the
// file.
void check_swept_keys_read(const Plan& own, const std::string& name,
                           const std::function<std::optional<PlanPlace>(const std::string&)>& place,
                           const Plan& plan, const std::vector<std::string>& unread,
                           PlanProblems& problems) {
  if (own.swept.empty()) return;
  Plan scratch = own;
  const std::vector<Configuration> configurations = configurations_of(own);
  for (const SweptKey& swept : own.swept) {
    // A key no run reads is refused as such.
    if (std::find(unread.begin(), unread.end(), swept.name) != unread.end()) continue;
    for (const Configuration& configuration : configurations) {
      scratch.algorithm = configuration.algorithm;
      if (key_is_read(swept.name, scratch)) continue;
      const std::string values = std::to_string(swept.values.size());
      const std::string what =
          "'" + swept.name + "' is swept, but it is read only with " +
          values_reading<Plan>(swept.name) + ", which " +
          configuration_named(name, configuration, swept.name) + " does not have: " +
          (name.empty() ? "its runs are carried out " + values +
                              " times, under other seeds, and labelled alike, as more "
                              "replications of one configuration"
                        : "its " + values +
                              " values would make the same runs under as many names; sweep it "
                              "in a [[configuration]] that reads it");
      const auto setting = plan.set_on_command_line.find(swept.name);
      if (const std::optional<PlanPlace> at = place(swept.name)) {
        problems.at(*at, what);
      } else if (setting != plan.set_on_command_line.end()) {
        problems.of_plan("--set '" + setting->second + "': " + what);
      } else {
        problems.at(place_of(plan, swept.name), what);
      }
      break;
    }
  }
}

// Refuses each key a [[configuration]] sets that none of its combinations reads.
void check_configuration_keys_read(const Plan& plan, const NamedConfiguration& named,
                                   PlanProblems& problems) {
  Plan own = plan_of(plan, named);
  const std::vector<Configuration> configurations = configurations_of(own);
  for (const ConfigurationSetting& setting : named.settings) {
    const bool read = std::any_of(configurations.begin(), configurations.end(),
                                  [&](const Configuration& configuration) {
                                    own.algorithm = configuration.algorithm;
                                    return key_is_read(setting.name, own);
                                  });
    if (!read) {
      problems.at(setting.value.place,
                  "'" + setting.name + "' is read only with " + values_reading<Plan>(setting.name) +
                      ", which configuration '" + named.name + "' does not have");
    }
  }
}

}  // namespace

void check_keys_read(const Plan& plan, PlanProblems& problems) {
  const std::vector<std::string> unread = keys_no_run_reads(plan);
  for (const std::string& name : unread) {
    const std::string what = "'" + name + "' is read only with " + values_reading<Plan>(name) +
                             ", which no run of this plan has";
    const auto setting = plan.set_on_command_line.find(name);
    if (setting != plan.set_on_command_line.end()) {
      problems.of_plan("--set '" + setting->second + "': " + what);
    } else if (!plan.is_recorded && plan.places.contains(name)) {
      problems.at(place_of(plan, name), what);
    }
  }
  for (const NamedConfiguration& named : plan.configurations) {
    check_configuration_keys_read(plan, named, problems);
    check_swept_keys_read(
        plan_of(plan, named), named.name,
        [&](const std::string& name) -> std::optional<PlanPlace> {
          for (const ConfigurationSetting& setting : named.settings) {
            if (setting.name == name) return setting.value.place;
          }
          return std::nullopt;
        },
        plan, unread, problems);
  }
}

std::vector<std::string> swept_keys_some_do_not_read(const Plan& plan, const std::string& path) {
  if (!plan.configurations.empty()) return {};
  PlanProblems notes(path);
  check_swept_keys_read(
      plan, "", [](const std::string&) { return std::optional<PlanPlace>(); }, plan,
      keys_no_run_reads(plan), notes);
  return notes.lines();
}

}  // namespace karvo

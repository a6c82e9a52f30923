/*
 * Writes a plan as TOML text, reads such text back and words the difference between two plans.
 * Writing and comparing both walk the table of plan_keys, so they share its names and its way of
 * turning values into text; instances are handled separately, by their own keys when written and
 * by name and checksum when compared. Reading leaves the checking to parse_plan, after turning
 * instance tables of the earlier format into today's keys.
 */
#include "results/recorded_plan.hpp"

#include <toml++/toml.h>

#include <sstream>

#include "results/plan_keys.hpp"

namespace karvo {

namespace {

// A key without a value is left out altogether, as TOML has no null to write.
void write_key(std::string& text, std::string_view name, const std::optional<PlanValue>& value) {
  if (value) text += std::string(name) + " = " + plan_value_text(*value) + "\n";
}

// Format 1 named an instance by 'name' and 'origin' ("built-in" or its file), with its size in
// 'jobs' and 'machines' and its checksum in 'data'. The tables become tables of today's keys
// that carry the same names and checksums.
bool convert_earlier_instances(toml::table& root) {
  toml::array* instances = root["instance"].as_array();
  // No 'instance' key, or one that is not an array, means there is nothing to convert; parse_plan
  // then judges the text as it stands.
  if (instances == nullptr) return false;
  bool converted = false;
  for (toml::node& node : *instances) {
    toml::table* table = node.as_table();
    // The key 'origin' marks a table of the earlier format. Tables without it are left untouched,
    // so one converted entry does not disturb the others.
    if (table == nullptr || !table->contains("origin")) continue;
    converted = true;
    // Copied out as strings because the table they come from is overwritten at the end of the
    // round. A missing or mistyped value becomes an empty string.
    const std::string name = (*table)["name"].value_or(std::string());
    const std::string origin = (*table)["origin"].value_or(std::string());
    const std::string data = (*table)["data"].value_or(std::string());
    toml::table current;
    if (origin == "built-in") {
      current.insert("taillard", name);
    } else {
      current.insert("file", origin);
      current.insert("name", name);
      for (const char* key : {"jobs", "machines"}) {
        // The size is copied as a node, whatever its type, so that parse_plan does the checking.
        if (const toml::node* size = table->get(key)) current.insert(key, *size);
      }
    }
    if (!data.empty()) current.insert("checksum", data);
    *table = std::move(current);
  }
  return converted;
}

// Pairs each instance's name with its checksum, in plan order; an entry that has a 'taillard' name
// goes by that one.
std::vector<std::pair<std::string, std::string>> instance_facts(const Plan& plan) {
  std::vector<std::pair<std::string, std::string>> facts;
  for (const InstanceEntry& entry : plan.instances) {
    facts.emplace_back(entry.taillard.empty() ? entry.name : entry.taillard, entry.checksum);
  }
  return facts;
}

}  // namespace

std::string recorded_plan_text(const Plan& plan) {
  std::string text = "# The plan as karvo_sweep carried it out (recorded plan format " +
                     std::to_string(recorded_plan_format) +
                     "): every key with the value the runs use.\n";
  for (const std::string_view section : plan_sections()) {
    // Instances are an array of tables, written below with double brackets; a plain [instance]
    // table besides them would make the TOML invalid.
    if (section == "instance") continue;
    text += std::string("\n[") + std::string(section) + "]\n";
    for (const PlanKey<Plan>& key : plan_keys()) {
      if (key.section == section) write_key(text, key.name, key.write(plan));
    }
  }
  for (const InstanceEntry& entry : plan.instances) {
    text += "\n[[instance]]\n";
    for (const PlanKey<InstanceEntry>& key : instance_keys()) {
      // An instance with a 'taillard' name gets only the keys that go with it; any other instance
      // gets every key that has a value.
      if (entry.taillard.empty() || goes_with_taillard(key.name)) {
        write_key(text, key.name, key.write(entry));
      }
    }
  }
  return text;
}

Plan read_recorded_plan(std::string_view text, PlanProblems& problems, bool& earlier_format) {
  earlier_format = false;
  toml::table root;
  try {
    root = toml::parse(text, problems.path());
  } catch (const toml::parse_error&) {
    return parse_plan(text, problems);  // which reports the syntax error
  }
  // Without earlier tables the text is passed on exactly as given. Only a converted plan is
  // written out anew from the parsed tables.
  if (!convert_earlier_instances(root)) return parse_plan(text, problems);
  earlier_format = true;
  std::ostringstream converted;
  converted << root;
  return parse_plan(converted.str(), problems);
}

// The result is empty when no difference is found; otherwise the changes are joined by "; ".
std::string describe_plan_change(const Plan& recorded, const Plan& given) {
  std::string changes;
  const auto add = [&](const std::string& change) {
    changes += (changes.empty() ? "" : "; ") + change;
  };
  for (const PlanKey<Plan>& key : plan_keys()) {
    // A difference in a key not marked as recorded does not count as a change.
    if (!key.recorded) continue;
    const std::optional<PlanValue> before = key.write(recorded);
    const std::optional<PlanValue> after = key.write(given);
    // Values are compared as text, with "(none)" for a missing one, so a key that gains the value
    // 5 reads "(none) -> 5".
    const std::string old_text = before ? plan_value_text(*before) : "(none)";
    const std::string new_text = after ? plan_value_text(*after) : "(none)";
    if (old_text != new_text) add(key.full_name() + ": " + old_text + " -> " + new_text);
  }
  const auto old_instances = instance_facts(recorded);
  const auto new_instances = instance_facts(given);
  const auto names = [](const std::vector<std::pair<std::string, std::string>>& facts) {
    std::string listed;
    for (const auto& [name, checksum] : facts) listed += (listed.empty() ? "" : ", ") + name;
    return listed;
  };
  // Checksums are compared position by position, and only when the names agree, order included.
  // The same instances in another order are therefore shown as a change of instances.
  if (names(old_instances) != names(new_instances)) {
    add("instances: " + names(old_instances) + " -> " + names(new_instances));
  } else {
    for (std::size_t i = 0; i < old_instances.size(); ++i) {
      if (old_instances[i].second != new_instances[i].second) {
        add("instance '" + old_instances[i].first + "': data " + old_instances[i].second + " -> " +
            new_instances[i].second);
      }
    }
  }
  return changes;
}

}  // namespace karvo

#include "plan/recorded_plan.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "plan/key_needs.hpp"
#include "plan/plan_keys.hpp"

namespace karvo {

namespace {

void write_key(std::string& text, std::string_view name, const std::optional<PlanValue>& value) {
  if (value) text += std::string(name) + " = " + plan_value_text(*value) + "\n";
}

// Format 1 named an instance by 'name' and 'origin' ("built-in" or its file), with its size in
// 'jobs' and 'machines' and its checksum in 'data'. The tables become tables of today's keys
// that carry the same names and checksums.
bool convert_earlier_instances(toml::table& root) {
  toml::array* instances = root["instance"].as_array();
  if (instances == nullptr) return false;
  bool converted = false;
  for (toml::node& node : *instances) {
    toml::table* table = node.as_table();
    if (table == nullptr || !table->contains("origin")) continue;
    converted = true;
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
        if (const toml::node* size = table->get(key)) current.insert(key, *size);
      }
    }
    if (!data.empty()) current.insert("checksum", data);
    *table = std::move(current);
  }
  return converted;
}

std::vector<std::pair<std::string, std::string>> instance_facts(const Plan& plan) {
  std::vector<std::pair<std::string, std::string>> facts;
  for (const InstanceEntry& entry : plan.instances) {
    facts.emplace_back(entry.taillard.empty() ? entry.name : entry.taillard, entry.checksum);
  }
  return facts;
}

}  // namespace

std::string recorded_plan_text(const Plan& plan) {
  std::string text = std::string(recorded_plan_heading) + " (recorded plan format " +
                     std::to_string(recorded_plan_format) +
                     "): every key with the value the runs use.\n";
  for (const std::string_view section : plan_sections()) {
    if (section == "instance") continue;
    text += std::string("\n[") + std::string(section) + "]\n";
    for (const PlanKey<Plan>& key : plan_keys()) {
      if (key.section != section) continue;
      const auto swept = std::find_if(plan.swept.begin(), plan.swept.end(),
                                      [&](const SweptKey& s) { return s.name == key.full_name(); });
      write_key(text, key.name,
                swept != plan.swept.end() ? std::optional<PlanValue>{{swept->values, {}}}
                                          : key.write(plan));
    }
  }
  for (const InstanceEntry& entry : plan.instances) {
    text += "\n[[instance]]\n";
    for (const PlanKey<InstanceEntry>& key : instance_keys()) {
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
  if (!convert_earlier_instances(root)) return parse_plan(text, problems);
  earlier_format = true;
  std::ostringstream converted;
  converted << root;
  return parse_plan(converted.str(), problems);
}

namespace {

// The values a key gives the runs: its swept values, or its one value.
std::vector<std::string> values_of(const Plan& plan, const PlanKey<Plan>& key) {
  for (const SweptKey& swept : plan.swept) {
    if (swept.name == key.full_name()) {
      std::vector<std::string> texts;
      for (const PlanValue& value : swept.values) texts.push_back(plan_value_text(value));
      return texts;
    }
  }
  const std::optional<PlanValue> value = key.write(plan);
  if (!value) return {"(none)"};
  if (const auto* list = std::get_if<PlanValue::List>(&value->value); list != nullptr && key.list) {
    std::vector<std::string> texts;
    for (const PlanValue& element : *list) texts.push_back(plan_value_text(element));
    return texts;
  }
  return {plan_value_text(*value)};
}

bool is_swept(const Plan& plan, const PlanKey<Plan>& key) {
  return std::any_of(plan.swept.begin(), plan.swept.end(),
                     [&](const SweptKey& swept) { return swept.name == key.full_name(); });
}

std::string shown(const std::vector<std::string>& values, bool list) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : ", ") + value;
  return list ? "[" + text + "]" : text;
}

bool contains_all(const std::vector<std::string>& all, const std::vector<std::string>& some) {
  return std::all_of(some.begin(), some.end(), [&](const std::string& value) {
    return std::find(all.begin(), all.end(), value) != all.end();
  });
}

// The weights' checksums by population size.
std::map<std::string, std::string> weights_of(const Plan& plan) {
  std::map<std::string, std::string> checksums;
  for (std::size_t i = 0; i < plan.weights_checksums.size(); ++i) {
    if (i < plan.algorithm.population_sizes.size()) {
      checksums[std::to_string(plan.algorithm.population_sizes[i])] = plan.weights_checksums[i];
    }
  }
  return checksums;
}

void add(std::string& text, const std::string& item) {
  text += (text.empty() ? "" : "; ") + item;
}

}  // namespace

PlanChange compare_plans(const Plan& recorded, const Plan& given) {
  PlanChange change;
  // A key neither plan's runs read changes none of them.
  const std::vector<std::string> unread_before = keys_no_run_reads(recorded);
  const std::vector<std::string> unread_after = keys_no_run_reads(given);
  const auto unread_in_both = [&](const std::string& name) {
    return std::find(unread_before.begin(), unread_before.end(), name) != unread_before.end() &&
           std::find(unread_after.begin(), unread_after.end(), name) != unread_after.end();
  };
  for (const PlanKey<Plan>& key : plan_keys()) {
    if (!key.recorded || key.full_name() == "weights.checksums") continue;
    if (unread_in_both(key.full_name())) continue;
    const std::vector<std::string> before = values_of(recorded, key);
    const std::vector<std::string> after = values_of(given, key);
    if (before == after) continue;
    const bool swept_before = is_swept(recorded, key);
    const bool swept_after = is_swept(given, key);
    const std::string what = key.full_name() + ": " + shown(before, key.list || swept_before) +
                             " -> " + shown(after, key.list || swept_after);
    // A swept key names its runs' files and seeds by its value, a key of one value does not: only
    // a sweep that keeps its values and adds more adds runs and leaves the others as they were.
    const bool both_swept = swept_before && swept_after;
    const bool grows = key.full_name() == "experiment.replications"
                           ? std::stoll(after.front()) > std::stoll(before.front())
                           : (key.list || both_swept) &&
                                 key.full_name() != "experiment.snapshots" &&
                                 contains_all(after, before);
    add(grows ? change.growth : change.changes, what);
  }
  const std::map<std::string, std::string> old_weights = weights_of(recorded);
  for (const auto& [population, checksum] : weights_of(given)) {
    const auto found = old_weights.find(population);
    if (found != old_weights.end() && found->second != checksum) {
      add(change.changes,
          "weights of population " + population + ": data " + found->second + " -> " + checksum);
    }
  }
  const auto old_instances = instance_facts(recorded);
  const auto new_instances = instance_facts(given);
  std::string added;
  const auto named = [](const auto& facts, const std::string& name) {
    return std::find_if(facts.begin(), facts.end(),
                        [&](const auto& fact) { return fact.first == name; });
  };
  for (const auto& fact : new_instances) {
    const auto found = named(old_instances, fact.first);
    if (found == old_instances.end()) {
      added += (added.empty() ? "" : ", ") + fact.first;
    } else if (found->second != fact.second) {
      add(change.changes,
          "instance '" + fact.first + "': data " + found->second + " -> " + fact.second);
    }
  }
  for (const auto& fact : old_instances) {
    if (named(new_instances, fact.first) == new_instances.end()) {
      add(change.changes, "instance '" + fact.first + "' left out");
    }
  }
  if (!added.empty()) add(change.growth, "instances added: " + added);
  return change;
}

}  // namespace karvo

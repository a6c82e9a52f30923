/*
 * Writes a plan as the TOML text a results folder keeps, reads such text back, and sorts what
 * differs between the recorded plan and a given one. Writing and comparing both walk plan_keys(),
 * so a key declared there takes part in them without a line here, save for the few keys named
 * below. Reading first turns tables of the earlier format into today's keys, then leaves the
 * checks to parse_plan(). The comparison works on the values' text and puts each difference either
 * in growth, which leaves the recorded runs as they were, or in changes.
 */
#include "plan/recorded_plan.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "plan/key_needs.hpp"
#include "plan/plan_keys.hpp"

namespace karvo {

namespace {

// A key without a value is left out rather than written empty, so that a reader gives it its
// default.
void write_key(std::string& text, std::string_view name, const std::optional<PlanValue>& value) {
  if (value) text += std::string(name) + " = " + plan_value_text(*value) + "\n";
}

// Format 1 named an instance by 'name' and 'origin' ("built-in" or its file), with its size in
// 'jobs' and 'machines' and its checksum in 'data'. The tables become tables of today's keys
// that carry the same names and checksums.
bool convert_earlier_instances(toml::table& root) {
  // The pointer leads into `root`, so the assignments below rewrite the caller's table in place.
  // It is null when 'instance' is absent or not an array, and nothing is converted then.
  toml::array* instances = root["instance"].as_array();
  if (instances == nullptr) return false;
  bool converted = false;
  for (toml::node& node : *instances) {
    toml::table* table = node.as_table();
    // The 'origin' key alone marks a table of format 1; a table without it stays as it is.
    if (table == nullptr || !table->contains("origin")) continue;
    converted = true;
    const std::string name = (*table)["name"].value_or(std::string());
    const std::string origin = (*table)["origin"].value_or(std::string());
    const std::string data = (*table)["data"].value_or(std::string());
    // Built apart from the old table, whose nodes are still being copied from; it replaces that
    // table only once it is complete.
    toml::table current;
    // A built-in instance is identified by its name alone, so its recorded size is not carried
    // over; an instance from a file keeps its size where it was given.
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

// What the recorded plan says of an instance: its name, the checksum of its data and that of the
// start schedules read for it.
struct InstanceFacts {
  std::string name;
  std::string checksum;
  std::string start_checksum;
};

// One entry per instance, in plan order. A built-in instance goes by its 'taillard' value and any
// other by its 'name', which is the name compare_plans() matches on.
std::vector<InstanceFacts> instance_facts(const Plan& plan) {
  std::vector<InstanceFacts> facts;
  for (const InstanceEntry& entry : plan.instances) {
    facts.push_back({entry.taillard.empty() ? entry.name : entry.taillard, entry.checksum,
                     entry.start_checksum});
  }
  return facts;
}

}  // namespace

std::string recorded_plan_text(const Plan& plan) {
  std::string text = std::string(recorded_plan_heading) + " (recorded plan format " +
                     std::to_string(recorded_plan_format) +
                     "): every key with the value the runs use.\n";
  for (const std::string_view section : plan_sections()) {
    // These two are arrays of tables, written below with one table per entry instead of one per
    // section.
    if (section == "instance" || section == "configuration") continue;
    text += std::string("\n[") + std::string(section) + "]\n";
    for (const PlanKey<Plan>& key : plan_keys()) {
      if (key.section != section) continue;
      const auto swept = std::find_if(plan.swept.begin(), plan.swept.end(),
                                      [&](const SweptKey& s) { return s.name == key.full_name(); });
      // A swept key is written as the list of its values, since key.write() gives a single value.
      // The plan reader takes a list given to a one-value key as a sweep, so the sweep survives
      // being written and read back.
      write_key(text, key.name,
                swept != plan.swept.end() ? std::optional<PlanValue>{{swept->values, {}}}
                                          : key.write(plan));
    }
  }
  for (const NamedConfiguration& configuration : plan.configurations) {
    text += "\n[[configuration]]\n";
    // Only the first of configuration_keys() is written from the configuration itself; the rest of
    // the table comes from its settings.
    write_key(text, configuration_keys().front().name,
              configuration_keys().front().write(configuration));
    for (const ConfigurationSetting& setting : configuration.settings) {
      // A setting is stored under its full name, section included, while the table holds the key's
      // short name: "algorithm.crossover" is written as "crossover".
      write_key(text, find_plan_key(setting.name)->name, setting.value);
    }
  }
  for (const InstanceEntry& entry : plan.instances) {
    text += "\n[[instance]]\n";
    for (const PlanKey<InstanceEntry>& key : instance_keys()) {
      // An entry with a 'taillard' value writes only the keys that may stand beside it; any other
      // entry writes each key that has a value.
      if (entry.taillard.empty() || goes_with_taillard(key.name)) {
        write_key(text, key.name, key.write(entry));
      }
    }
  }
  return text;
}

// The format is told from the instance tables and not from the heading, which is a TOML comment
// that the parser drops.
Plan read_recorded_plan(std::string_view text, PlanProblems& problems, bool& earlier_format) {
  earlier_format = false;
  toml::table root;
  try {
    root = toml::parse(text, problems.path());
  } catch (const toml::parse_error&) {
    return parse_plan(text, problems);  // which reports the syntax error
  }
  // Text that needed no conversion is passed on as it was written, so that the problems found
  // carry the places of the recorded file.
  if (!convert_earlier_instances(root)) return parse_plan(text, problems);
  earlier_format = true;
  std::ostringstream converted;
  converted << root;
  return parse_plan(converted.str(), problems);
}

namespace {

// The values a key gives the runs: its swept values, or its one value.
std::vector<std::string> values_of(const Plan& plan, const PlanKey<Plan>& key) {
  // The sweep is looked up first because key.write() would give one value only.
  for (const SweptKey& swept : plan.swept) {
    if (swept.name == key.full_name()) {
      std::vector<std::string> texts;
      for (const PlanValue& value : swept.values) texts.push_back(plan_value_text(value));
      return texts;
    }
  }
  const std::optional<PlanValue> value = key.write(plan);
  if (!value) return {"(none)"};
  // A list key gives one text per element, so that contains_all() can tell an extended list from
  // an altered one.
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

// With `list` the values "1" and "2" give "[1, 2]", without it "1, 2".
std::string shown(const std::vector<std::string>& values, bool list) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : ", ") + value;
  return list ? "[" + text + "]" : text;
}

// Neither order nor repeats count: "3", "1", "2" contain all of "1", "2". An empty `some` is
// contained in anything.
bool contains_all(const std::vector<std::string>& all, const std::vector<std::string>& some) {
  return std::all_of(some.begin(), some.end(), [&](const std::string& value) {
    return std::find(all.begin(), all.end(), value) != all.end();
  });
}

// The weights' checksums by population size.
std::map<std::string, std::string> weights_of(const Plan& plan) {
  // Checksums and population sizes are paired by index, and a checksum beyond the last size is
  // ignored. Keying by size lets two plans that list the same sizes in another order compare
  // equal.
  std::map<std::string, std::string> checksums;
  for (std::size_t i = 0; i < plan.weights_checksums.size(); ++i) {
    if (i < plan.algorithm.population_sizes.size()) {
      checksums[std::to_string(plan.algorithm.population_sizes[i])] = plan.weights_checksums[i];
    }
  }
  return checksums;
}

std::string shown_checksum(const std::string& checksum) {
  return checksum.empty() ? "(none)" : checksum;
}

void add(std::string& text, const std::string& item) {
  text += (text.empty() ? "" : "; ") + item;
}

// Whether the runs of a named configuration of the decomposition algorithm name their type and
// population, as they do in a plan of several of either.
bool names_designs(const Plan& plan) {
  // One type with one population gives false, a second of either gives true. When two plans
  // disagree here, compare_plans() counts the runs' files as renamed.
  return !plan.configurations.empty() &&
         (plan.algorithm.fun_types.size() > 1 || plan.algorithm.population_sizes.size() > 1);
}

std::string configuration_names(const Plan& plan) {
  std::string names;
  for (const NamedConfiguration& c : plan.configurations) {
    names += (names.empty() ? "" : ", ") + c.name;
  }
  return names.empty() ? "none" : names;
}

// The value a [[configuration]] sets, as text: its list's values, or its one value; none when it
// leaves the key to the plan.
std::optional<std::vector<std::string>> setting_of(const NamedConfiguration& configuration,
                                                   const std::string& key) {
  for (const ConfigurationSetting& setting : configuration.settings) {
    if (setting.name != key) continue;
    std::vector<std::string> texts;
    if (const auto* list = std::get_if<PlanValue::List>(&setting.value.value)) {
      for (const PlanValue& element : *list) texts.push_back(plan_value_text(element));
    } else {
      texts.push_back(plan_value_text(setting.value));
    }
    return texts;
  }
  return std::nullopt;
}

// Tells 5 from [5], for which setting_of() returns the same texts; the messages and the growth
// rule need the difference.
bool is_list(const NamedConfiguration& configuration, const std::string& key) {
  return std::any_of(configuration.settings.begin(), configuration.settings.end(),
                     [&](const ConfigurationSetting& setting) {
                       return setting.name == key &&
                              std::holds_alternative<PlanValue::List>(setting.value.value);
                     });
}

// The configurations added, left out or changed, by name: a configuration is its settings, and
// its runs are keyed by its name, so that another order is the same study.
void compare_configurations(const Plan& recorded, const Plan& given, PlanChange& change) {
  // Going from no configurations to some, or back, is one change of the whole plan, never growth,
  // and there are no pairs left to compare.
  if (recorded.configurations.empty() != given.configurations.empty()) {
    add(change.changes, "[[configuration]]: " + configuration_names(recorded) + " -> " +
                            configuration_names(given));
    return;
  }
  const auto named = [](const Plan& plan, const std::string& name) -> const NamedConfiguration* {
    for (const NamedConfiguration& c : plan.configurations) {
      if (c.name == name) return &c;
    }
    return nullptr;
  };
  std::string added;
  for (const NamedConfiguration& after : given.configurations) {
    const NamedConfiguration* before = named(recorded, after.name);
    if (before == nullptr) {
      added += (added.empty() ? "" : ", ") + after.name;
      continue;
    }
    // Walking all plan keys, not one side's settings, also finds a setting that only one of the
    // two has; the other side then shows as "(the plan's)".
    for (const PlanKey<Plan>& key : plan_keys()) {
      const std::string name = key.full_name();
      const auto old_values = setting_of(*before, name);
      const auto new_values = setting_of(after, name);
      if (old_values == new_values) continue;
      const bool lists = is_list(*before, name) && is_list(after, name);
      const auto text = [&](const std::optional<std::vector<std::string>>& values, bool list) {
        return values ? shown(*values, list) : std::string("(the plan's)");
      };
      const std::string what = "configuration '" + after.name + "': " + name + ": " +
                               text(old_values, is_list(*before, name)) + " -> " +
                               text(new_values, is_list(after, name));
      // `lists` is true only when both sides set the key, so both optionals hold a value when they
      // are dereferenced. [1, 2] -> [1, 2, 3] is growth; [1, 2] -> [1, 3] and 1 -> [1, 2] are
      // changes.
      add(lists && contains_all(*new_values, *old_values) ? change.growth : change.changes, what);
    }
  }
  for (const NamedConfiguration& before : recorded.configurations) {
    if (named(given, before.name) == nullptr) {
      add(change.changes, "configuration '" + before.name + "' left out");
    }
  }
  if (!added.empty()) add(change.growth, "configurations added: " + added);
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
    // The weights' checksums are left to the comparison by population below, since their order
    // follows that of the population sizes.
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
    // The runs of named configurations name their type and population only in a plan of several.
    const bool designs_renamed = (key.full_name() == "experiment.fun_types" ||
                                  key.full_name() == "experiment.population_sizes") &&
                                 names_designs(recorded) != names_designs(given);
    // Replications are compared as numbers, because as text "9" would come after "10": 10 -> 20
    // grows, 20 -> 10 is a change. Other keys grow only as a list or a sweep on both sides that
    // keeps its old values. Population sizes [50] -> [50, 100] thus grow, but with named
    // configurations and a single type names_designs() turns from false to true, and the same step
    // is a change.
    const bool grows = key.full_name() == "experiment.replications"
                           ? std::stoll(after.front()) > std::stoll(before.front())
                           : (key.list || both_swept) &&
                                 key.full_name() != "experiment.snapshots" && !designs_renamed &&
                                 contains_all(after, before);
    add(grows ? change.growth : change.changes,
        what + (designs_renamed
                    ? " (the files of named configurations name their type and population only "
                      "in a plan of several)"
                    : ""));
  }
  const std::map<std::string, std::string> old_weights = weights_of(recorded);
  for (const auto& [population, checksum] : weights_of(given)) {
    const auto found = old_weights.find(population);
    // Only a population that both plans have weights for is compared; one found on a single side
    // has no counterpart.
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
                        [&](const InstanceFacts& fact) { return fact.name == name; });
  };
  // Instances are matched by name, so listing them in another order is no difference.
  for (const InstanceFacts& fact : new_instances) {
    const auto found = named(old_instances, fact.name);
    if (found == old_instances.end()) {
      added += (added.empty() ? "" : ", ") + fact.name;
      continue;
    }
    if (found->checksum != fact.checksum) {
      add(change.changes,
          "instance '" + fact.name + "': data " + found->checksum + " -> " + fact.checksum);
    }
    // A folder recorded before start checksums were kept has none to compare.
    if (!found->start_checksum.empty() && found->start_checksum != fact.start_checksum) {
      add(change.changes, "instance '" + fact.name + "': start schedules " +
                              shown_checksum(found->start_checksum) + " -> " +
                              shown_checksum(fact.start_checksum));
    }
  }
  // A renamed instance appears twice, as left out here and as added below, so that `changes` is
  // not empty for it.
  for (const InstanceFacts& fact : old_instances) {
    if (named(new_instances, fact.name) == new_instances.end()) {
      add(change.changes, "instance '" + fact.name + "' left out");
    }
  }
  if (!added.empty()) add(change.growth, "instances added: " + added);
  compare_configurations(recorded, given, change);
  return change;
}

}  // namespace karvo

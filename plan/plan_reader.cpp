/*
 * Turns the TOML text of a plan into a Plan, looking up each key's row and letting that row check
 * and store the value. Problems are collected in PlanProblems instead of ending the read, so one
 * pass can report several of them; only a file that cannot be read or is not TOML stops it at
 * once. read_plan loads the file for parse_plan, which reads the single tables first, then the
 * configurations and instances, and last the rule that spans two tables. Values of the single
 * tables, of configurations and of --set all pass through set_plan_value, where a list given to a
 * single-valued [algorithm] key becomes a sweep. A Plan comes back even when problems were found,
 * so a caller has to look at PlanProblems before using it.
 */
#include "plan/plan_reader.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <set>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "core/suggestion.hpp"
#include "plan/key_needs.hpp"

namespace karvo {

// The place is kept beside the finished text because lines() sorts by it and any_at() compares it;
// neither could recover it from the text.
void PlanProblems::at(PlanPlace place, const std::string& what) {
  found_.push_back({place, path_ + ":" + std::to_string(place.line) + ":" +
                               std::to_string(place.column) + ": " + what});
}

bool PlanProblems::any_at(PlanPlace place) const {
  return std::any_of(found_.begin(), found_.end(),
                     [&](const Found& found) { return found.place == place; });
}

// The text names the other file and carries no line or column, while `place`, a spot in the plan,
// still decides where lines() puts the message.
void PlanProblems::in_file(PlanPlace place, const std::string& file, const std::string& what) {
  found_.push_back({place, file + ": " + what});
}

void PlanProblems::of_plan(const std::string& what) {
  found_.push_back({{}, path_ + ": " + what});
}

// Problems are not found in file order, since the [[configuration]] and [[instance]] tables are
// read after the others. The sort restores that order on a copy, and being stable it keeps
// problems of one place in the order they were found.
std::vector<std::string> PlanProblems::lines() const {
  std::vector<Found> sorted = found_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Found& a, const Found& b) { return a.place < b.place; });
  std::vector<std::string> lines;
  for (const Found& found : sorted) lines.push_back(found.text);
  return lines;
}

namespace {

// "; did you mean '<section>.<key>'?" for the plan key closest to `name` given in `section`, a
// key of that section first, or an empty text.
std::string did_you_mean_key(std::string_view section, std::string_view name) {
  // The two lists grow in step, so an index found in `names` picks the row in `keys`. With an
  // empty `section` the first pass adds nothing, unless a key has no section, and the second adds
  // the keys in row order.
  std::vector<std::string> names;
  std::vector<const PlanKey<Plan>*> keys;
  for (const bool own_section : {true, false}) {
    for (const PlanKey<Plan>& key : plan_keys()) {
      if ((key.section == section) != own_section) continue;
      names.emplace_back(key.name);
      keys.push_back(&key);
    }
  }
  // The name of a key of another section is what was meant; else the closest name.
  auto found = std::find(names.begin(), names.end(), name);
  // An exact match has to be tried first: the right name under the wrong table should lead to its
  // own table. As own-section names come first, std::find settles equal names in their favour.
  if (found == names.end()) {
    found = std::find(names.begin(), names.end(), closest_candidate(name, names));
  }
  // Reached with no hit when closest_candidate gives a text that is none of the names, such as the
  // empty one.
  if (found == names.end()) return {};
  return "; did you mean '" + keys[static_cast<std::size_t>(found - names.begin())]->full_name() +
         "'?";
}

// The same for a key of an [[instance]] table.
std::string did_you_mean_instance_key(std::string_view name) {
  std::vector<std::string> names;
  for (const PlanKey<InstanceEntry>& key : instance_keys()) names.emplace_back(key.name);
  const std::string closest = closest_candidate(name, names);
  return closest.empty() ? std::string() : "; did you mean 'instance." + closest + "'?";
}

PlanPlace place_of(const toml::source_region& region) {
  return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

// A list is converted element by element through recursion, and each element keeps its own place,
// so a bad third value can be reported where it stands. A kind not handled here, such as a date or
// an inline table, leaves `value.value` as PlanValue starts it, with only the place set.
PlanValue value_of(const toml::node& node) {
  PlanValue value;
  value.place = place_of(node.source());
  if (const auto* integer = node.as_integer()) {
    value.value = integer->get();
  } else if (const auto* real = node.as_floating_point()) {
    value.value = real->get();
  } else if (const auto* flag = node.as_boolean()) {
    value.value = flag->get();
  } else if (const auto* text = node.as_string()) {
    value.value = text->get();
  } else if (const auto* array = node.as_array()) {
    PlanValue::List list;
    for (const toml::node& element : *array) list.push_back(value_of(element));
    value.value = std::move(list);
  }
  return value;
}

// Calls the row's own read directly, so a list is never taken as a sweep here. It serves
// [[instance]] keys and a configuration's name, whose targets are not a Plan.
template <typename Target>
void read_key(const PlanKey<Target>& key, const toml::node& node, Target& target,
              PlanProblems& problems) {
  if (const std::optional<KeyProblem> problem = key.read(value_of(node), target)) {
    problems.at(problem->place, std::string("'") + key.full_name() + "' " + problem->what);
  }
}

// The tables a plan lists ([[configuration]], [[instance]]).
bool is_array_section(std::string_view name) {
  return name == "configuration" || name == "instance";
}

bool is_section(std::string_view name) {
  const std::span<const std::string_view> sections = plan_sections();
  return std::find(sections.begin(), sections.end(), name) != sections.end();
}

// The table's place is noted even when the table is empty, so that later checks can point at it.
void read_section(const toml::table& table, std::string_view section, Plan& plan,
                  PlanProblems& problems) {
  plan.places[std::string(section)] = place_of(table.source());
  for (const auto& [name, node] : table) {
    const std::string full_name = std::string(section) + std::string(".") + std::string(name.str());
    const PlanKey<Plan>* key = find_plan_key(full_name);
    if (key == nullptr) {
      // An unknown key is reported at its name, as there is no row to judge its value; a refused
      // value is reported at the place the row gives.
      problems.at(place_of(name.source()),
                  "unknown key '" + full_name + "'" + did_you_mean_key(section, name.str()));
      continue;
    }
    // Noted before the value is checked, so a key with a refused value has a place too.
    plan.places[full_name] = place_of(node.source());
    if (const std::optional<KeyProblem> problem = set_plan_value(plan, *key, value_of(node))) {
      problems.at(problem->place, "'" + full_name + "' " + problem->what);
    }
  }
}

// Drops the folders and the last extension only: "data/a.b.txt" gives "a.b". A dot in first
// position is kept, so ".txt" stays ".txt" instead of becoming empty.
std::string file_stem(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// The rules between the keys of one [[instance]] table.
void check_instance(const toml::table& table, InstanceEntry& entry, PlanProblems& problems) {
  // Asks the table, not the entry: a key whose value was refused still counts as given, which
  // avoids a second message saying it is missing.
  const auto given = [&](std::string_view key) { return table.get(key) != nullptr; };
  // A built-in instance has no use for the file rules below, so this branch returns after
  // reporting the keys that do not belong.
  if (given("taillard")) {
    for (const auto& [name, node] : table) {
      if (!goes_with_taillard(name.str())) {
        problems.at(place_of(name.source()), std::string("'instance.") + std::string(name.str()) +
                                                 "' does not go with 'taillard'");
      }
    }
    return;
  }
  if (!given("file")) {
    problems.at(entry.place, "'instance.file' must name an instance file");
    return;
  }
  // Depends on `entry.format` being set already, which is why check_instance runs after the
  // table's keys have been read.
  const VariantInfo<InstanceFormat>& format = variant_info(instance_formats, entry.format);
  for (const std::string_view key : format.required) {
    // The required keys are full names and the table holds bare ones, so the part up to the dot is
    // cut: "instance.jobs" would be looked up as "jobs".
    if (!given(key.substr(key.find('.') + 1))) {
      problems.at(entry.place, "'" + std::string(key) + "' is needed for the " +
                                   std::string(format.word) + " format");
    }
  }
  for (const auto& [name, node] : table) {
    const std::string key = "instance." + std::string(name.str());
    // Unknown keys were reported while the table was read; the first test keeps them from getting
    // a second message here.
    if (find_instance_key(name.str()) != nullptr && !key_is_read(key, entry)) {
      problems.at(place_of(node.source()), "'" + key + "' is read only with " +
                                               values_reading<InstanceEntry>(key) +
                                               ", which this [[instance]] does not have");
    }
  }
  if (!given("name")) {
    const PlanKey<InstanceEntry>& name = *find_instance_key("name");
    const std::string stem = file_stem(entry.file);
    // The stem goes through the row of 'name', so it meets the same rules as a written name, and
    // read stores it in the entry when it passes. The problem points at the table, because no
    // 'name' line exists to point at.
    if (name.read({stem, entry.place}, entry)) {
      problems.at(entry.place, "the file name '" + stem +
                                   "' cannot name the instance: 'instance.name' " + name.values +
                                   "; give it a 'name'");
    }
  }
}

void read_instances(const toml::table& root, Plan& plan, PlanProblems& problems) {
  const toml::node* node = root.get("instance");
  if (node == nullptr) {
    // Relies on parse_plan having stored the root's place under the empty name.
    problems.at(plan.places[""], "the plan names no instance ([[instance]])");
    return;
  }
  plan.places["instance"] = place_of(node->source());
  const toml::array* tables = node->as_array();
  // This test is what allows as_table() to be dereferenced below without a check. toml++ also
  // answers no for an empty array, so `instance = []` is refused here.
  if (tables == nullptr || !tables->is_array_of_tables()) {
    problems.at(place_of(node->source()), "'instance' must be an array of tables ([[instance]])");
    return;
  }
  // Counts instances, not tables, because one 'taillard' entry can stand for several.
  std::size_t named = 0;
  for (const toml::node& element : *tables) {
    const toml::table& table = *element.as_table();
    if (named >= static_cast<std::size_t>(max_plan_instances)) {
      problems.at(place_of(table.source()), "a plan names at most " +
                                                std::to_string(max_plan_instances) +
                                                " instances; this one names more");
      break;
    }
    InstanceEntry entry;
    entry.place = place_of(table.source());
    for (const auto& [name, value] : table) {
      const PlanKey<InstanceEntry>* key = find_instance_key(name.str());
      if (key == nullptr) {
        problems.at(place_of(name.source()), std::string("unknown key 'instance.") +
                                                 std::string(name.str()) + "'" +
                                                 did_you_mean_instance_key(name.str()));
        continue;
      }
      read_key(*key, value, entry, problems);
    }
    check_instance(table, entry, problems);
    // An entry with a file adds 1; a 'taillard' entry adds the number of names it stands for, and
    // still 1 when that number is 0.
    named += entry.taillard.empty()
                 ? 1
                 : std::max<std::size_t>(1, taillard_names_in(entry.taillard).size());
    plan.instances.push_back(std::move(entry));
  }
  // Names are compared once all tables are read, with 'taillard' entries expanded, so a file's
  // name can also clash with a built-in one. Empty names are passed over, or two unnamed entries
  // would count as duplicates.
  std::set<std::string> seen;
  for (const InstanceEntry& entry : plan.instances) {
    const std::vector<std::string> names = entry.taillard.empty()
                                               ? std::vector<std::string>{entry.name}
                                               : taillard_names_in(entry.taillard);
    for (const std::string& name : names) {
      if (!name.empty() && !seen.insert(name).second) {
        problems.at(plan.places["instance"],
                    "instance name '" + name + "' is used twice; give one of them another 'name'");
      }
    }
  }
}

// The [[configuration]] tables: each a name and keys of [algorithm], every value checked as the
// key checks it, a list swept inside the configuration.
void read_configurations(const toml::table& root, Plan& plan, PlanProblems& problems) {
  const toml::node* node = root.get("configuration");
  // Configurations are optional, unlike instances, so a plan without them is no problem.
  if (node == nullptr) return;
  plan.places["configuration"] = place_of(node->source());
  const toml::array* tables = node->as_array();
  if (tables == nullptr || !tables->is_array_of_tables()) {
    problems.at(place_of(node->source()),
                "'configuration' must be an array of tables ([[configuration]])");
    return;
  }
  // Takes the first configuration row to be the name, so that row has to exist and stay in front.
  const PlanKey<NamedConfiguration>& name_key = configuration_keys().front();
  for (const toml::node& element : *tables) {
    const toml::table& table = *element.as_table();
    NamedConfiguration configuration;
    configuration.place = place_of(table.source());
    if (plan.configurations.size() >= static_cast<std::size_t>(max_plan_configurations)) {
      problems.at(configuration.place, "a plan names at most " +
                                           std::to_string(max_plan_configurations) +
                                           " configurations; this one names more");
      break;
    }
    for (const auto& [name, value] : table) {
      if (name.str() == name_key.name) {
        read_key(name_key, value, configuration, problems);
        continue;
      }
      const std::string full_name = "algorithm." + std::string(name.str());
      const PlanKey<Plan>* key = find_plan_key(full_name);
      if (key == nullptr) {
        problems.at(place_of(name.source()),
                    "unknown key 'configuration." + std::string(name.str()) +
                        "': a [[configuration]] holds its name and keys of [algorithm]" +
                        did_you_mean_key("algorithm", name.str()));
        continue;
      }
      // The value is tried on a throwaway Plan: the real one must not take on a configuration's
      // settings. A fresh one for each key also means that no key is checked against values left
      // by another.
      Plan scratch;
      const PlanValue read = value_of(value);
      if (const std::optional<KeyProblem> problem = set_plan_value(scratch, *key, read)) {
        problems.at(problem->place, "'" + full_name + "' " + problem->what);
        continue;
      }
      // The value is stored as given, so a list stays a list and not the sweep that the scratch
      // plan made of it.
      configuration.settings.push_back({full_name, read});
    }
    // A nameless configuration is dropped. The message is added only when the key is absent,
    // because read_key has already reported a name it refused.
    if (configuration.name.empty()) {
      if (table.get(name_key.name) == nullptr) {
        problems.at(configuration.place, "'configuration.name' must name the configuration");
      }
      continue;
    }
    for (const NamedConfiguration& earlier : plan.configurations) {
      if (earlier.name == configuration.name) {
        problems.at(configuration.place, "configuration name '" + configuration.name +
                                             "' is used twice: its runs would write the files "
                                             "of the same names");
      }
    }
    // In the order of the plan keys, as the recorded plan writes them.
    std::stable_sort(configuration.settings.begin(), configuration.settings.end(),
                     [](const ConfigurationSetting& a, const ConfigurationSetting& b) {
                       // Compares row addresses, which gives the row order only while
                       // find_plan_key returns pointers into one contiguous array. The names all
                       // resolve, since a setting is stored only after its key was found.
                       return find_plan_key(a.name) < find_plan_key(b.name);
                     });
    plan.configurations.push_back(std::move(configuration));
  }
}

// Generated weights are evenly spaced on the line of two objectives.
void check_generated_weights(Plan& plan, PlanProblems& problems) {
  // The rule joins [weights] with [algorithm], so it can be checked only after both are read,
  // whichever comes first in the file.
  if (plan.weights_source != WeightsSource::generated) return;
  const bool two_objectives = plan.algorithm.objective_count == 2;
  for (const int population : plan.algorithm.population_sizes) {
    if (!two_objectives || population < 2) {
      problems.at(place_of(plan, "weights"),
                  "generated weights need 2 objectives and populations of 2 or more");
    }
  }
}

}  // namespace

Plan parse_plan(std::string_view text, PlanProblems& problems) {
  Plan plan;
  toml::table root;
  try {
    root = toml::parse(text, problems.path());
  } catch (const toml::parse_error& error) {
    // Without a parsed table there is nothing more to check, so a syntax error is the one problem
    // reported and the plan returned holds only defaults.
    problems.at(place_of(error.source()), std::string(error.description()));
    return plan;
  }
  plan.places[""] = place_of(root.source());
  // Looks at the very first characters, so even a blank line ahead of the heading makes the plan
  // count as not recorded.
  plan.is_recorded = text.starts_with(recorded_plan_heading);
  for (const auto& [name, node] : root) {
    const std::string section(name.str());
    if (!is_section(section)) {
      const std::span<const std::string_view> sections = plan_sections();
      problems.at(
          place_of(name.source()),
          "unknown key '" + section + "'" +
              did_you_mean(section, std::vector<std::string>(sections.begin(), sections.end())));
    } else if (is_array_section(section)) {
      // These are read after the loop, so that read_instances also runs, and complains, when the
      // plan has no [[instance]] at all.
      continue;  // read below
    } else if (!node.is_table()) {
      problems.at(place_of(node.source()), "'" + section + "' must be a table");
    } else {
      read_section(*node.as_table(), section, plan, problems);
    }
  }
  read_configurations(root, plan, problems);
  read_instances(root, plan, problems);
  check_generated_weights(plan, problems);
  return plan;
}

Plan read_plan(PlanProblems& problems) {
  std::string text;
  if (const std::string problem = read_whole_file(problems.path(), max_plan_bytes, text);
      !problem.empty()) {
    // read_whole_file reports failure as text, so the size limit is recognised by comparing with
    // the text larger_than_problem builds; the two have to stay the same.
    problems.of_plan(problem == larger_than_problem(max_plan_bytes)
                         ? "a plan holds at most " + std::to_string(max_plan_bytes) +
                               " bytes; this one is larger"
                         : problem);
    return {};
  }
  return parse_plan(text, problems);
}

std::optional<KeyProblem> set_plan_value(Plan& plan, const PlanKey<Plan>& key,
                                         const PlanValue& value) {
  // A later value replaces an earlier sweep of the key: after a list in the file, --set with a
  // single value leaves the key unswept. The old sweep goes before the new value is checked, so it
  // is gone even if that value is refused.
  std::erase_if(plan.swept, [&](const SweptKey& swept) { return swept.name == key.full_name(); });
  const PlanValue::List* list = std::get_if<PlanValue::List>(&value.value);
  // Sweeping needs a list given to an [algorithm] key that is not itself a list. In the other
  // cases the row's read gets the whole value and decides, even when it is a list.
  if (key.list || key.section != "algorithm" || list == nullptr) return key.read(value, plan);
  // A list of values of a key that takes one: the runs sweep them.
  if (list->empty()) return KeyProblem{value.place, "must list at least one value to sweep"};
  if (list->size() > static_cast<std::size_t>(max_list_values)) {
    return KeyProblem{value.place, "must list at most " + std::to_string(max_list_values) +
                                       " values to sweep, found " + std::to_string(list->size())};
  }
  // Each value as the key holds it, so that 1 and 1.0 of a real key are one value, in the labels,
  // the file names and the recorded plan alike.
  std::vector<PlanValue> values;
  for (const PlanValue& given : *list) {
    // Each value is tried on its own fresh Plan, so one refused value leaves the members of `plan`
    // as they were.
    Plan scratch;
    if (std::optional<KeyProblem> problem = key.read(given, scratch)) return problem;
    // Reading and writing back gives the key's own form: for a real key, [1, 1.0] yields the same
    // value twice and the second is refused. When write gives none, the value is used as given.
    PlanValue value = key.write(scratch).value_or(given);
    value.place = given.place;
    if (std::find(values.begin(), values.end(), value) != values.end()) {
      return KeyProblem{given.place,
                        "must not list " + plan_value_text(value) +
                            " twice: the runs of each value write files of the same names"};
    }
    values.push_back(std::move(value));
  }
  // Outside the sweep the plan holds the first value. The result is not looked at because the
  // value was accepted above, which relies on read taking back what write gives.
  key.read(values.front(), plan);
  SweptKey swept{key.full_name(), std::move(values)};
  // Swept keys stay in the order of the plan keys, whatever the order of the file.
  const auto order = [](const std::string& name) {
    const std::span<const PlanKey<Plan>> keys = plan_keys();
    return std::find_if(keys.begin(), keys.end(),
                        [&](const PlanKey<Plan>& k) { return k.full_name() == name; }) -
           keys.begin();
  };
  // Finds the first swept key that comes later in the rows and inserts before it. With rows 3 and
  // 8 already swept, row 5 goes between them; when none comes later, it goes at the end. The key
  // itself cannot be met, as its old sweep was erased above.
  const auto at = std::find_if(plan.swept.begin(), plan.swept.end(), [&](const SweptKey& other) {
    return order(other.name) > order(swept.name);
  });
  plan.swept.insert(at, std::move(swept));
  return std::nullopt;
}

// Returns an empty text on success, else the message. It must run after the plan is parsed, since
// it overrides what the plan already holds.
std::string apply_setting(Plan& plan, std::string_view setting) {
  // Splits at the first '=', so the value may contain more of them. An empty key is refused here,
  // while an empty value gets as far as parse_plan_value, which refuses it.
  const std::size_t equals = setting.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    return "--set '" + std::string(setting) + "': expected SECTION.KEY=VALUE";
  }
  const std::string name(setting.substr(0, equals));
  const PlanKey<Plan>* key = find_plan_key(name);
  if (key == nullptr) {
    // With a dot, the part before it is the section whose keys are suggested first; without one,
    // no section is preferred.
    const std::size_t dot = name.find('.');
    return "--set '" + std::string(setting) + "': no key '" + name + "'" +
           (dot == std::string::npos ? did_you_mean_key("", name)
                                     : did_you_mean_key(name.substr(0, dot), name.substr(dot + 1)));
  }
  // The recorded plan must read back: a line break would end the value there, and a byte that
  // is not UTF-8 makes a file no TOML reader takes.
  if (printable(setting) != setting) {
    return "--set '" + std::string(setting) +
           "': the value holds a line break, another control character or a byte that is not "
           "UTF-8";
  }
  std::string problem;
  const std::optional<PlanValue> value = parse_plan_value(setting.substr(equals + 1), problem);
  if (!value) return "--set '" + std::string(setting) + "': " + problem;
  if (const std::optional<KeyProblem> refused = set_plan_value(plan, *key, *value)) {
    return "--set '" + std::string(setting) + "': '" + name + "' " + refused->what;
  }
  // Noted only once the value is accepted. A second --set of the same key overwrites the first, so
  // the text kept matches the value in force.
  plan.set_on_command_line[name] = std::string(setting);
  return {};
}

// The text is parsed as the value of a one-line TOML document, so 5 becomes an integer, true a
// flag and [1, 2] a list. The place in the result belongs to that small document, not to the plan
// file.
std::optional<PlanValue> parse_plan_value(std::string_view text, std::string& problem) {
  try {
    const toml::table parsed = toml::parse(std::string("value = ") + std::string(text) + "\n");
    return value_of(*parsed.get("value"));
  } catch (const toml::parse_error&) {
  }
  // A word such as iterated-greedy is not TOML and is taken as a string, which spares quoting on
  // the command line. Quotes, brackets, spaces and the like rule this out, so a broken list such
  // as "[1, 2" is refused instead of becoming a string.
  if (!text.empty() && text.find_first_of("\"'[]{}=#\n\r\t ") == std::string_view::npos) {
    return PlanValue{std::string(text), {}};
  }
  problem = std::string("'") + std::string(text) + "' is neither a TOML value nor a plain word";
  return std::nullopt;
}

}  // namespace karvo

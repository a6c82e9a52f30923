#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plan/plan.hpp"

// Every key of the plan format, declared once: its table, name, meaning, the values it takes,
// how it is read and written, and whether it is part of what a plan's results depend on. The
// plan reader, the recorded plan, --help, the checks' messages and docs/plans.md all come from
// these rows.

namespace karvo {

// What is wrong with a value, and where.
struct KeyProblem {
  PlanPlace place;
  std::string what;  // without the key's name: "must be an integer"
};

// Keys some values of a key read and its other values do not: those values as a message names
// them ("algorithm.kind = \"iterated-greedy\""), whether a target has one of them, and the keys
// they read.
template <typename Target>
struct KeyNeeds {
  std::string when;
  std::function<bool(const Target&)> holds;
  std::span<const std::string_view> keys;
};

template <typename Target>
struct PlanKey {
  std::string_view section;  // "experiment"; "instance" for the keys of an [[instance]] table
  std::string_view name;     // "replications"
  std::string meaning;
  std::string values;  // the values it takes, as --help says: "an integer 1 to 100000"
  // Whether the results of a plan depend on the key: a results folder made under another value
  // of it is another plan's.
  bool recorded = true;
  // Whether the key's value is itself a list. A key of [algorithm] that is not can be given a
  // list of values, which the runs sweep.
  bool list = false;
  // Sets the key's member of `target` from `value`; none, or what is wrong with the value.
  std::function<std::optional<KeyProblem>(const PlanValue&, Target&)> read;
  // The value of the key's member; none when the member is not set (an optional key).
  std::function<std::optional<PlanValue>(const Target&)> write;
  // The default as --help shows it, when it is not what `write` gives of a default Target.
  std::string_view default_text = {};
  // Values the key takes, the first of them not its default; and one it refuses.
  std::vector<PlanValue> examples;
  PlanValue refused;
  // The keys read only under some of its values (those of a variant's needs).
  std::vector<KeyNeeds<Target>> needs;

  std::string full_name() const { return std::string(section) + "." + std::string(name); }
};

// The keys of a plan's tables ([experiment], [algorithm], [weights], [cluster]), by table, in
// the order the recorded plan writes them.
std::span<const PlanKey<Plan>> plan_keys();

// The keys of an [[instance]] table.
std::span<const PlanKey<InstanceEntry>> instance_keys();

// The keys of a [[configuration]] table of its own: its name. Its other keys are those of
// [algorithm].
std::span<const PlanKey<NamedConfiguration>> configuration_keys();

// Whether an [[instance]] table that names a built-in instance by 'taillard' may hold the key:
// only 'taillard' itself and the checksums.
bool goes_with_taillard(std::string_view key);

// The tables of the plan format, in order.
std::span<const std::string_view> plan_sections();

// The key called "<section>.<name>", or null.
const PlanKey<Plan>* find_plan_key(std::string_view full_name);
const PlanKey<InstanceEntry>* find_instance_key(std::string_view name);

// The value as TOML text: 0.8 (the shortest text that reads back as the number), "every",
// [1, 2, 3], true.
std::string plan_value_text(const PlanValue& value);

// The default of a key as --help and docs/plans.md show it.
std::string default_text(const PlanKey<Plan>& key);
std::string default_text(const PlanKey<InstanceEntry>& key);
std::string default_text(const PlanKey<NamedConfiguration>& key);

}  // namespace karvo

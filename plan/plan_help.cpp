/*
 * Turns the rows of the plan keys into two texts, one for a terminal and one in Markdown. Both
 * walk plan_sections() in its order, print the section's heading, and let for_keys_of hand the
 * fitting table of keys to a writer that adds one entry per key of that section. Defaults come
 * from default_text and the conditions under which a key is read from read_condition, so neither
 * text keeps its own copy of them. The functions share no state but the string they append to.
 */
#include "plan/plan_help.hpp"

#include <type_traits>

#include "plan/key_needs.hpp"
#include "plan/plan_keys.hpp"

namespace karvo {

namespace {

std::string table_heading(std::string_view section) {
  // TOML writes a table that may occur several times with double brackets: "instance" gives
  // [[instance]], while "algorithm" gives [algorithm].
  const bool listed = section == "instance" || section == "configuration";
  std::string heading = listed ? "[[" : "[";
  heading += section;
  heading += listed ? "]]" : "]";
  return heading;
}

// The values of other keys under which the key is read; empty when it always is.
template <typename Target>
std::string read_condition(const PlanKey<Target>& key) {
  // A compile-time branch, so values_reading is not instantiated for NamedConfiguration; the empty
  // answer makes both texts show its keys without a condition.
  if constexpr (std::is_same_v<Target, NamedConfiguration>) {
    return {};
  } else {
    return values_reading<Target>(key.full_name());
  }
}

// Calls `add` with the keys of the section's table.
template <typename Add>
void for_keys_of(std::string_view section, const Add& add) {
  // The three getters return spans of different row types, so `add` has to be a generic callable
  // that accepts each of them. The last branch takes any other section name.
  if (section == "instance") {
    add(instance_keys());
  } else if (section == "configuration") {
    add(configuration_keys());
  } else {
    add(plan_keys());
  }
}

constexpr std::string_view configuration_text =
    "One table per named configuration, in run order: its name, and any keys of [algorithm], "
    "each over the plan's value (a list sweeps its values inside the configuration). Without "
    "[[configuration]], the plan's own values are its one configuration.";

template <typename Target>
void add_help(std::string& text, std::span<const PlanKey<Target>> keys, std::string_view section) {
  for (const PlanKey<Target>& key : keys) {
    // plan_keys() holds the rows of several sections in one table; without this test each of those
    // sections would list them all.
    if (key.section != section) continue;
    text +=
        std::string("  ") + std::string(key.name) + std::string(" = ") + default_text(key) + "\n";
    const std::string read = read_condition(key);
    text += std::string("      ") + std::string(key.meaning) + "; " + key.values +
            (read.empty() ? "" : "; read only with " + read) + "\n";
  }
}

// A cell of a Markdown table: no line ends, and a bar does not end the cell.
std::string cell(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // The bar is escaped, so "a|b" becomes "a\|b", and a line end turns into a space, since either
    // would break the table's row apart.
    if (c == '|') {
      shown += "\\|";
    } else {
      shown += c == '\n' ? ' ' : c;
    }
  }
  return shown;
}

template <typename Target>
void add_rows(std::string& text, std::span<const PlanKey<Target>> keys, std::string_view section) {
  for (const PlanKey<Target>& key : keys) {
    if (key.section != section) continue;
    const std::string read = read_condition(key);
    // The cells follow the header line that plan_keys_markdown writes: key, default, values,
    // meaning, read, recorded. A column added or moved here has to change there too.
    text += std::string("| `") + std::string(key.name) + "` | `" + cell(default_text(key)) +
            "` | " + cell(key.values) + " | " + cell(key.meaning) + " | " +
            (read.empty() ? "always" : cell("with " + read)) + " | " +
            (key.recorded ? "yes" : "no") + " |\n";
  }
}

}  // namespace

std::string plan_keys_help() {
  std::string text;
  for (const std::string_view section : plan_sections()) {
    text += std::string("\n") + table_heading(section) +
            (section == "instance" ? "  (one per instance, in run order)" : "") + "\n";
    if (section == "configuration") text += "  " + std::string(configuration_text) + "\n";
    for_keys_of(section, [&](auto keys) { add_help(text, keys, section); });
  }
  return text;
}

std::string plan_keys_markdown() {
  std::string text =
      "# Plan keys\n\n"
      "<!-- Written by tools/write_plans_doc from the plan keys' table (plan/plan_keys.cpp);\n"
      "     a test fails when this file is not what the table gives. -->\n\n"
      "A plan is a TOML file read by `karvo_sweep`. Every key may be left out, except the\n"
      "instances; a key left out takes its default. Paths are relative to the working directory.\n"
      "*Recorded* keys are part of what a plan's results depend on: a results folder made under\n"
      "another value of one of them belongs to another plan, and `karvo_sweep` refuses to mix the\n"
      "two. The other keys may change between a sweep and its `--resume`.\n"
      "A key is *read* always, or only with the values the column names; a plan that gives a key\n"
      "none of its runs reads is refused.\n";
  for (const std::string_view section : plan_sections()) {
    text += std::string("\n## ") + table_heading(section) + "\n\n";
    if (section == "instance") {
      text +=
          "One table per instance, in run order: `taillard` alone, or `file` with the keys "
          "its format needs.\n\n";
    }
    if (section == "configuration") text += std::string(configuration_text) + "\n\n";
    text += "| key | default | values | meaning | read | recorded |\n|---|---|---|---|---|---|\n";
    for_keys_of(section, [&](auto keys) { add_rows(text, keys, section); });
  }
  return text;
}

}  // namespace karvo

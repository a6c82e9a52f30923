/*
 * Builds the rows that describe a plan's keys and hands them out through three getters, one per
 * kind of target: the plan, an instance entry and a named configuration. A row ties its text to
 * one member of the target: its read function checks a parsed value and then stores it, its write
 * function turns the member back into a value. Builders for each kind of value start from key_row
 * and add these functions, example values and a refused one. Defaults come from a
 * default-constructed target unless a row sets its own text. Each table is built on its getter's
 * first call.
 */
#include "plan/plan_keys.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "core/limits.hpp"
#include "core/safe_name.hpp"
#include "core/suggestion.hpp"

namespace karvo {

namespace {

// An accessor from a target to one of its members. It is a plain function pointer, so a lambda
// without captures converts to it and the read and write closures can keep a copy.
template <typename Target, typename Member>
using Field = Member& (*)(Target&);

// The member `field` selects, read from a target that is not changed.
template <typename Target, typename Member>
const Member& member_of(Field<Target, Member> field, const Target& target) {
  // The accessors take a non-const target so that one of them serves both read and write. The cast
  // relies on the accessor doing nothing but return a reference: one that changed its target would
  // change a const object here.
  return field(const_cast<Target&>(target));
}

// The member `field` selects in a default target: the key's default.
template <typename Target, typename Member>
Member default_of(Field<Target, Member> field) {
  // Returned by value, since the target it is read from ends with this function.
  Target fresh{};
  return field(fresh);
}

template <typename Number>
std::string range_text(const ValueRange<Number>& range) {
  // Copied into a string because the view points into the object that text() returns, which is
  // gone after this statement.
  return std::string(range.text().view());
}

// A key's row before its rules are set.
template <typename Target>
PlanKey<Target> key_row(std::string_view section, std::string_view name, std::string meaning,
                        std::string values, bool recorded = true) {
  // The builders must still set read, write, examples and refused. Section and name are set here
  // first because choice_key already asks the row for its full name while it is being built.
  PlanKey<Target> key;
  key.section = section;
  key.name = name;
  key.meaning = std::move(meaning);
  key.values = std::move(values);
  key.recorded = recorded;
  return key;
}

template <typename Number>
const Number* as(const PlanValue& value) {
  // Null unless the value holds exactly this type. Nothing is converted: true is not the integer
  // 1, and the integer 1 is not the real 1.0, so a key that takes both must ask twice.
  return std::get_if<Number>(&value.value);
}

PlanValue value_of(PlanValue::List list) {
  // A list made here was not read from a plan, so its second member stays empty.
  return {std::move(list), {}};
}

// What is wrong with `value` as an integer of `range`; `number` is its integer, if any.
std::optional<KeyProblem> integer_problem(const PlanValue& value, const std::int64_t* number,
                                          const IntegerRange& range) {
  if (number == nullptr) return KeyProblem{value.place, "must be an integer"};
  // The type is checked before the range, so the number exists by the time it is compared and can
  // be shown in the message.
  if (!range.holds(*number)) {
    return KeyProblem{value.place,
                      "must be " + range_text(range) + ", found " + std::to_string(*number)};
  }
  return std::nullopt;
}

// The values a key refuses are of another type, or just outside its range.
PlanValue refused_integer(const IntegerRange& range) {
  // Each bound is compared with the limit of the 64-bit integer before stepping past it, which
  // keeps the subtraction and the addition from overflowing. A range from 1 to 10 gives 0; one
  // that starts at the lowest integer gives high + 1; one that covers all integers can refuse only
  // another type, hence a string.
  if (range.low > std::numeric_limits<std::int64_t>::min()) return {range.low - 1, {}};
  if (range.high < std::numeric_limits<std::int64_t>::max()) return {range.high + 1, {}};
  return {std::string("x"), {}};
}

// An integer key of `range`, kept in a member of any integer type.
template <typename Target, typename Member>
PlanKey<Target> integer_key(std::string_view section, std::string_view name, std::string meaning,
                            IntegerRange range, Field<Target, Member> field, bool recorded = true) {
  auto key = key_row<Target>(section, name, meaning, "an integer " + range_text(range), recorded);
  key.read = [=](const PlanValue& value, Target& target) -> std::optional<KeyProblem> {
    const std::int64_t* number = as<std::int64_t>(value);
    // The check has to come before the cast: the cast to Member keeps the number only because it
    // lies in the range, so a key's range must fit its member's type. A refused value leaves the
    // target as it was.
    if (auto problem = integer_problem(value, number, range)) return problem;
    field(target) = static_cast<Member>(*number);
    return std::nullopt;
  };
  key.write = [=](const Target& target) -> std::optional<PlanValue> {
    // Widened to the integer type a PlanValue holds, whatever integer type the member has.
    return PlanValue{static_cast<std::int64_t>(member_of(field, target)), {}};
  };
  const auto fallback = static_cast<std::int64_t>(default_of(field));
  // The example differs from the default wherever the range allows it, so reading it visibly
  // changes the target. With a range from 1 to 9, a default of 9 gives the example 1 and any other
  // default gives 9.
  key.examples = {{fallback == range.high ? range.low : range.high, {}}};
  key.refused = refused_integer(range);
  return key;
}

// An integer key that may be left out: the member is empty then.
template <typename Target>
PlanKey<Target> optional_integer_key(std::string_view section, std::string_view name,
                                     std::string meaning, IntegerRange range,
                                     Field<Target, std::optional<std::int64_t>> field,
                                     std::string_view default_text) {
  auto key = key_row<Target>(section, name, meaning, "an integer " + range_text(range));
  key.read = [=](const PlanValue& value, Target& target) -> std::optional<KeyProblem> {
    const std::int64_t* number = as<std::int64_t>(value);
    if (auto problem = integer_problem(value, number, range)) return problem;
    // Only a number that passed the check fills the optional; a plan that leaves the key out never
    // gets here, and the member stays empty.
    field(target) = *number;
    return std::nullopt;
  };
  key.write = [=](const Target& target) -> std::optional<PlanValue> {
    const std::optional<std::int64_t>& number = member_of(field, target);
    // An empty member has no value to write. This differs from writing some number such as 0,
    // which would read back as a given key.
    if (!number) return std::nullopt;
    return PlanValue{*number, {}};
  };
  // Set by the caller because write gives no value for an empty member, and the caller can say
  // what happens then, such as taking the seed of a file's header.
  key.default_text = default_text;
  key.examples = {{range.high, {}}};
  key.refused = refused_integer(range);
  return key;
}

// A real number of `range`, kept in a double member.
template <typename Target>
PlanKey<Target> real_key(std::string_view section, std::string_view name, std::string meaning,
                         RealRange range, Field<Target, double> field) {
  const std::string values = range_text(range);
  auto key = key_row<Target>(section, name, meaning, "a number " + values);
  key.read = [=](const PlanValue& value, Target& target) -> std::optional<KeyProblem> {
    double number = 0.0;
    // TOML tells 1 from 1.0, so a real key takes an integer as well and converts it: both store
    // 1.0. Strings, flags and lists are refused.
    if (const double* real = as<double>(value)) {
      number = *real;
    } else if (const std::int64_t* integer = as<std::int64_t>(value)) {
      number = static_cast<double>(*integer);
    } else {
      return KeyProblem{value.place, "must be a number"};
    }
    if (!range.holds(number)) {
      // The value is shown as the plan gave it, not as the converted double: an integer 7 is
      // reported as 7, not as 7.0.
      return KeyProblem{value.place,
                        "must be a number " + values + ", found " + plan_value_text(value)};
    }
    field(target) = number;
    return std::nullopt;
  };
  key.write = [=](const Target& target) -> std::optional<PlanValue> {
    return PlanValue{member_of(field, target), {}};
  };
  // A range without an upper bound has the largest double as its high end, which would make a
  // useless example.
  const bool bounded = range.high < std::numeric_limits<double>::max();
  const double fallback = default_of(field);
  // The low end is the example unless it is the default. For a default equal to low, the high end
  // is taken, or low + 1.5 where there is no bound: with low 0 and default 0, a range up to 1
  // gives 1 and an open range gives 1.5.
  key.examples = {
      {fallback != range.low ? range.low : (bounded ? range.high : range.low + 1.5), {}}};
  // One below the low end is outside the range whatever its high end is, so this needs no look at
  // the bounds as refused_integer does.
  key.refused = {range.low - 1.0, {}};
  return key;
}

// The rows fill this by position, so the order of the members matters: range, may be empty,
// increasing, distinct.
struct ListRule {
  IntegerRange range;
  bool may_be_empty = false;
  // Strictly increasing, so this alone rules out a repeated value and such a list need not set
  // distinct as well.
  bool increasing = false;
  bool distinct = false;  // no value twice: each names a run's file
};

// Why a list value is refused before its elements are looked at, or none.
std::optional<KeyProblem> list_problem(const PlanValue& value, bool may_be_empty,
                                       std::string_view kind) {
  // The caller may dereference the list once this returns no problem, since a value of another
  // type has been refused here.
  const PlanValue::List* list = as<PlanValue::List>(value);
  if (list == nullptr) return KeyProblem{value.place, "must be a list of " + std::string(kind)};
  if (list->empty() && !may_be_empty) {
    return KeyProblem{value.place, "must list at least one value"};
  }
  // The length is limited before the caller walks the elements, so an overlong list is refused
  // with its size rather than with its first wrong element.
  if (list->size() > static_cast<std::size_t>(max_list_values)) {
    return KeyProblem{value.place, "must list at most " + std::to_string(max_list_values) +
                                       " values, found " + std::to_string(list->size())};
  }
  return std::nullopt;
}

// A list of integers of a range, kept as any vector whose elements convert to and from
// integers.
template <typename Target, typename Element>
PlanKey<Target> list_key(std::string_view section, std::string_view name, std::string meaning,
                         ListRule rule, Field<Target, std::vector<Element>> field) {
  // The text is put together from the same rule that read applies, so a changed rule changes the
  // help with it. A range with distinct set reads "a list of integers ..., each once".
  std::string values = "a list of integers " + range_text(rule.range);
  if (rule.increasing) values += ", increasing";
  if (rule.distinct) values += ", each once";
  if (rule.may_be_empty) values += ", or []";
  auto key = key_row<Target>(section, name, meaning, values);
  key.list = true;
  key.read = [=](const PlanValue& value, Target& target) -> std::optional<KeyProblem> {
    if (std::optional<KeyProblem> problem = list_problem(value, rule.may_be_empty, "integers")) {
      return problem;
    }
    // Collected apart from the target, so a list refused at its last element leaves the member as
    // it was.
    std::vector<Element> elements;
    for (const PlanValue& element : *as<PlanValue::List>(value)) {
      const std::int64_t* number = as<std::int64_t>(element);
      if (number == nullptr || !rule.range.holds(*number)) {
        return KeyProblem{element.place, "values must be integers " + range_text(rule.range)};
      }
      // The number passes through int on its way to Element, so the rule's range must lie within
      // int even though the plan's integers are wider.
      const auto converted = Element(static_cast<int>(*number));
      // Compared with the elements taken so far, and the problem is placed at the repeat: for 1,
      // 3, 1 it points at the third value.
      if (rule.distinct &&
          std::find(elements.begin(), elements.end(), converted) != elements.end()) {
        return KeyProblem{element.place, "must not list " + std::to_string(*number) +
                                             " twice: the runs of each value write files of "
                                             "the same names"};
      }
      elements.push_back(converted);
    }
    // Looks for a neighbour that is not larger than the one before it: 10, 20, 20 is refused at
    // the pair 20, 20. The problem lies in the list as a whole, so it is placed there and not at
    // an element. Lists of none or one pass.
    if (rule.increasing && std::adjacent_find(elements.begin(), elements.end(),
                                              std::greater_equal<>()) != elements.end()) {
      return KeyProblem{value.place, "must be increasing"};
    }
    field(target) = std::move(elements);
    return std::nullopt;
  };
  key.write = [=](const Target& target) -> std::optional<PlanValue> {
    PlanValue::List list;
    for (const Element& element : member_of(field, target)) {
      // The cast turns an element that is an enumeration into its number, the form in which read
      // takes it back.
      list.push_back({static_cast<std::int64_t>(element), {}});
    }
    return value_of(std::move(list));
  };
  // The two ends of the range in order satisfy every rule above, as long as low is less than high.
  key.examples = {value_of({{rule.range.low, {}}, {rule.range.high, {}}})};
  // One past the high end, formed in the range's own wide type. The range must therefore stop
  // short of the largest 64-bit integer.
  key.refused = value_of({{rule.range.high + 1, {}}});
  return key;
}

template <typename Target>
PlanKey<Target> flag_key(std::string_view section, std::string_view name, std::string meaning,
                         Field<Target, bool> field) {
  auto key = key_row<Target>(section, name, meaning, "true or false");
  key.read = [=](const PlanValue& value, Target& target) -> std::optional<KeyProblem> {
    // Only TOML's own booleans count: the string "true" and the integer 1 are refused.
    const bool* flag = as<bool>(value);
    if (flag == nullptr) return KeyProblem{value.place, "must be true or false"};
    field(target) = *flag;
    return std::nullopt;
  };
  key.write = [=](const Target& target) -> std::optional<PlanValue> {
    return PlanValue{member_of(field, target), {}};
  };
  // The opposite of the default, so the example always changes the member.
  key.examples = {{!default_of(field), {}}};
  key.refused = {std::string("yes"), {}};
  return key;
}

// What a text key takes beyond being a string: the values it refuses, said as "must be <form>".
struct TextRule {
  // A text_list_key calls this without asking whether it is set, so its rule must have one; a
  // text_key checks first.
  std::function<bool(std::string_view)> takes;  // empty: every string
  // Both the help's text for the values and the end of the message "must be ...". A rule that sets
  // takes needs a form too, or its message ends after "be". The views are kept by the row's
  // closures, so the text behind them must outlive the row; the string literals used below do.
  std::string_view form;
  std::string_view example;  // one it takes
  // Empty cannot stand for the empty string as the refused value: keys that refuse "" leave this
  // empty and rely on the number instead.
  std::string_view refused;  // one it refuses; empty: a number is refused
};

template <typename Target>
PlanKey<Target> text_key(std::string_view section, std::string_view name, std::string meaning,
                         Field<Target, std::string> field, TextRule rule = {},
                         bool recorded = true) {
  auto key = key_row<Target>(section, name, meaning,
                             rule.form.empty() ? std::string("a string") : std::string(rule.form),
                             recorded);
  key.read = [=](const PlanValue& value, Target& target) -> std::optional<KeyProblem> {
    const std::string* text = as<std::string>(value);
    if (text == nullptr) return KeyProblem{value.place, "must be a string"};
    // The type is checked first, so takes sees only strings. Without a function every string is
    // taken, the empty one included.
    if (rule.takes && !rule.takes(*text)) {
      return KeyProblem{value.place, std::string("must be ") + std::string(rule.form)};
    }
    field(target) = *text;
    return std::nullopt;
  };
  key.write = [=](const Target& target) -> std::optional<PlanValue> {
    const std::string& text = member_of(field, target);
    // An empty member that the key itself would refuse means the key was not given, so no value is
    // written; writing "" would give a plan that cannot be read back. Where the rule takes "", as
    // for the cluster's partition, the empty string is written like any other.
    if (text.empty() && rule.takes && !rule.takes(text)) return std::nullopt;
    return PlanValue{text, {}};
  };
  // The fallback "x_1" suits a key without a rule; a key whose rule is narrower has to name its
  // own example.
  key.examples = {{std::string(rule.example.empty() ? "x_1" : rule.example), {}}};
  // A key that takes every string can only refuse another type, so a number stands in.
  key.refused = rule.refused.empty() ? PlanValue{std::int64_t{5}, {}}
                                     : PlanValue{std::string(rule.refused), {}};
  return key;
}

// A list of strings of one form, such as checksums.
template <typename Target>
PlanKey<Target> text_list_key(std::string_view section, std::string_view name, std::string meaning,
                              Field<Target, std::vector<std::string>> field, TextRule rule) {
  auto key =
      key_row<Target>(section, name, meaning, "a list of " + std::string(rule.form) + ", or []");
  key.list = true;
  key.read = [=](const PlanValue& value, Target& target) -> std::optional<KeyProblem> {
    // An empty list passes here and clears the member, as the key's text says; the loop below then
    // has nothing to check.
    if (std::optional<KeyProblem> problem = list_problem(value, true, "strings")) return problem;
    std::vector<std::string> texts;
    for (const PlanValue& element : *as<PlanValue::List>(value)) {
      const std::string* text = as<std::string>(element);
      // The rule applies to each element on its own, and one wrong element refuses the whole list.
      // Repeats are allowed, unlike in a list_key with distinct set.
      if (text == nullptr || !rule.takes(*text)) {
        return KeyProblem{element.place, "values must be " + std::string(rule.form)};
      }
      texts.push_back(*text);
    }
    field(target) = std::move(texts);
    return std::nullopt;
  };
  key.write = [=](const Target& target) -> std::optional<PlanValue> {
    PlanValue::List list;
    for (const std::string& text : member_of(field, target)) list.push_back({text, {}});
    return value_of(std::move(list));
  };
  // The example and the refused value are lists of one element, taken from the rule, so they test
  // the check of the elements rather than that of the list's type.
  key.examples = {value_of({{std::string(rule.example), {}}})};
  key.refused = value_of({{std::string(rule.refused), {}}});
  return key;
}

template <typename Variant, std::size_t N>
std::string listed_words(const std::array<VariantInfo<Variant>, N>& table) {
  std::string listed;
  for (const VariantInfo<Variant>& info : table) {
    // Gives, for two words, 'makespan', 'total_flowtime': the comma comes before each word but the
    // first, recognised by the text still being empty.
    listed += (listed.empty() ? "'" : ", '") + std::string(info.word) + "'";
  }
  return listed;
}

// One of the words of a variant table.
template <typename Target, typename Variant, std::size_t N>
PlanKey<Target> choice_key(std::string_view section, std::string_view name, std::string meaning,
                           const std::array<VariantInfo<Variant>, N>& table,
                           std::type_identity_t<Field<Target, Variant>> field) {
  // Two texts are made from the table: this short one goes into the message of a refusal, the
  // longer one below, with each word's meaning, into the help. A variant added to the table
  // appears in both.
  const std::string words = "one of " + listed_words(table);
  std::string values;
  for (const VariantInfo<Variant>& info : table) {
    values += (values.empty() ? "\"" : "; \"") + std::string(info.word) +
              "\": " + std::string(info.meaning);
  }
  auto key = key_row<Target>(section, name, meaning, values);
  // The table is captured by reference, so it must live as long as the row, which is kept until
  // the program ends. A table built inside a function would leave read and write with a dangling
  // reference.
  key.read = [=, &table](const PlanValue& value, Target& target) -> std::optional<KeyProblem> {
    const std::string* word = as<std::string>(value);
    // A value that is no string and a word the table lacks both end as an empty optional, and one
    // refusal serves both.
    const std::optional<Variant> chosen =
        word != nullptr ? variant_named(table, *word) : std::nullopt;
    // The suggestion of a near word is added only when a string was given, since there is nothing
    // to compare for a number or a flag. The list of choices is built here, on refusal, and not
    // for each value read.
    if (!chosen) {
      std::vector<std::string> choices;
      for (const VariantInfo<Variant>& info : table) choices.emplace_back(info.word);
      return KeyProblem{value.place,
                        "must be " + words + (word != nullptr ? did_you_mean(*word, choices) : "")};
    }
    field(target) = *chosen;
    return std::nullopt;
  };
  key.write = [=, &table](const Target& target) -> std::optional<PlanValue> {
    // The reverse of variant_named: the member's variant is looked up in the table and its word
    // written, so the words stay in one place.
    return PlanValue{std::string(variant_info(table, member_of(field, target)).word), {}};
  };
  const Variant fallback = default_of(field);
  for (const VariantInfo<Variant>& info : table) {
    // Every word but the default becomes an example, so each example changes a default target.
    if (info.value != fallback) key.examples.push_back({std::string(info.word), {}});
    if (info.needs.empty()) continue;
    // Copied out of the table's row so that the predicate holds the plain variant. The predicate
    // says whether a target has chosen this word, in which case the needs listed with it apply.
    const Variant value = info.value;
    key.needs.push_back({key.full_name() + " = \"" + std::string(info.word) + "\"",
                         [=](const Target& target) { return member_of(field, target) == value; },
                         info.needs});
  }
  key.refused = {std::string("no-such-word"), {}};
  return key;
}

// A probability of `range`, or `word`, kept as an empty member.
PlanKey<Plan> probability_or_word_key(std::string_view name, std::string meaning,
                                      const RealRange& range, std::string_view word,
                                      Field<Plan, std::optional<double>> field,
                                      std::vector<PlanValue> examples) {
  const std::string form =
      "a probability " + range_text(range) + ", or \"" + std::string(word) + "\"";
  auto key = key_row<Plan>("algorithm", name, std::move(meaning), form);
  key.read = [=](const PlanValue& value, Plan& plan) -> std::optional<KeyProblem> {
    // A reference into the plan, written only on the two paths that succeed; a refused value
    // leaves the earlier setting in place.
    std::optional<double>& probability = field(plan);
    if (const std::string* text = as<std::string>(value); text != nullptr && *text == word) {
      probability.reset();
      return std::nullopt;
    }
    // Stays at -1 for a value that is neither real nor integer, such as another string or a flag.
    // The range check then refuses it along with numbers out of range, so the range must not
    // contain -1.
    double number = -1.0;
    if (const double* real = as<double>(value)) number = *real;
    if (const std::int64_t* integer = as<std::int64_t>(value))
      number = static_cast<double>(*integer);
    if (!range.holds(number)) return KeyProblem{value.place, "must be " + form};
    probability = number;
    return std::nullopt;
  };
  key.write = [=](const Plan& plan) -> std::optional<PlanValue> {
    const std::optional<double>& probability = member_of(field, plan);
    // The empty member is written as the word, not left out: for these keys empty is a choice of
    // its own, and the plan that is written states it.
    if (!probability) return PlanValue{std::string(word), {}};
    return PlanValue{*probability, {}};
  };
  key.examples = std::move(examples);
  // Above 1, so no probability; like -1 above, this holds for ranges that end at 1 or below.
  key.refused = {1.5, {}};
  return key;
}

// The two objectives of the study: a list of two different words of the objectives' table.
PlanKey<Plan> objectives_key() {
  // Lists each objective with its meaning for the help; the message of a refusal uses the shorter
  // listed_words instead.
  std::string words;
  for (const VariantInfo<Objective>& info : all_objectives) {
    words += (words.empty() ? "\"" : "; \"") + std::string(info.word) +
             "\": " + std::string(info.meaning);
  }
  auto key = key_row<Plan>("experiment", "objectives",
                           "the two objectives of every schedule, objective 0 and objective 1, "
                           "in the order of the run files' columns",
                           "a list of two different objectives: " + words);
  key.list = true;
  key.read = [=](const PlanValue& value, Plan& plan) -> std::optional<KeyProblem> {
    // One message covers each way to be wrong: no list, another length, an unknown word, the same
    // word twice. Only the place differs: an unknown word is placed at its element, the rest at
    // the list.
    const std::string form = "must be a list of two different objectives, one of " +
                             listed_words(all_objectives) + " each";
    const PlanValue::List* list = as<PlanValue::List>(value);
    // The length is checked before the loop indexes elements 0 and 1. Because exactly two are
    // required, list_problem with its limits is not needed here.
    if (list == nullptr || list->size() != 2) return KeyProblem{value.place, form};
    // Filled apart from the plan, so a wrong second word does not leave the first one changed.
    ObjectivePair pair{};
    for (std::size_t k = 0; k < 2; ++k) {
      const std::string* word = as<std::string>((*list)[k]);
      const std::optional<Objective> objective =
          word != nullptr ? variant_named(all_objectives, *word) : std::nullopt;
      if (!objective) return KeyProblem{(*list)[k].place, form};
      pair[k] = *objective;
    }
    if (pair[0] == pair[1]) return KeyProblem{value.place, form};
    // The order of the words is kept: the first becomes objective 0 and the second objective 1, so
    // swapping them is another plan.
    plan.algorithm.objectives = pair;
    return std::nullopt;
  };
  key.write = [](const Plan& plan) -> std::optional<PlanValue> {
    PlanValue::List list;
    for (const Objective objective : plan.algorithm.objectives) {
      list.push_back({std::string(variant_info(all_objectives, objective).word), {}});
    }
    return value_of(std::move(list));
  };
  key.examples = {value_of({{std::string("makespan"), {}}, {std::string("total_flowtime"), {}}})};
  // Both words are known and the length is right, so this one is refused only by the comparison of
  // the two.
  key.refused = value_of({{std::string("makespan"), {}}, {std::string("makespan"), {}}});
  return key;
}

// Slurm's #SBATCH lines are lines of a shell script: only the characters their syntax needs.
std::function<bool(std::string_view)> made_of(std::string_view allowed, bool may_be_empty) {
  // The closure copies the view, not its characters, so `allowed` must be a text that lasts, such
  // as the literals the cluster keys pass.
  return [=](std::string_view text) {
    // The emptiness test is needed on its own, since an empty text holds no character outside the
    // set and would pass the search.
    return (may_be_empty || !text.empty()) && text.find_first_not_of(allowed) == std::string::npos;
  };
}

// The rule of the checksums a recorded plan holds (of weights, of an instance's data, of its start
// schedules).
TextRule checksum_rule() {
  // Exactly 16 digits and only lower case: "ABCDEF0123456789" is refused. The empty string is
  // refused too, so a text key with this rule writes nothing while its checksum is unset.
  return {[](std::string_view text) {
            return text.size() == 16 &&
                   text.find_first_not_of("0123456789abcdef") == std::string::npos;
          },
          "16 hexadecimal digits", "0123456789abcdef", "xyz"};
}

// The rows of one section follow each other in the order they are pushed here, and both help texts
// show them in that order. A row's section must be one that plan_sections() names, or the help
// leaves it out. Rows are recorded unless the builder is told otherwise: the results folder and
// the cluster's keys pass false, since they are not part of what the results depend on.
std::vector<PlanKey<Plan>> make_plan_keys() {
  std::vector<PlanKey<Plan>> keys;
  keys.push_back(text_key<Plan>(
      "experiment", "results",
      "folder of the fronts and the manifest, relative to the working directory; created",
      [](Plan& p) -> std::string& { return p.results; },
      {[](std::string_view text) { return !text.empty(); }, "a folder name", "results/x", ""},
      false));
  keys.push_back(choice_key<Plan>("experiment", "fronts", "how the front files are named",
                                  front_namings, [](Plan& p) -> FrontNaming& { return p.fronts; }));
  keys.push_back(choice_key<Plan>("experiment", "seeding", "how each run's random sources start",
                                  seedings, [](Plan& p) -> Seeding& { return p.seeding; }));
  // The member is unsigned, but a plan's integer is a signed 64-bit one, so the range stops at
  // that type's largest value. Within it the casts in read and write both keep the number.
  keys.push_back(
      integer_key<Plan, std::uint64_t>("experiment", "seed", "plan seed of independent seeding",
                                       {"the seed", 0, std::numeric_limits<std::int64_t>::max()},
                                       [](Plan& p) -> std::uint64_t& { return p.seed; }));
  // The meaning grows from the table of types: the first one follows a colon and the others a
  // semicolon, as in "scalarizing types swept: a ...; b ...". This needs a table with at least one
  // type.
  std::string types = "scalarizing types swept";
  for (const VariantInfo<ScalarizingType>& type : scalarizing_types) {
    types += std::string(type.value == scalarizing_types.front().value ? ": " : "; ") +
             std::string(type.word) + " " + std::string(type.meaning);
  }
  // The flags after the range say: not empty, any order, no value twice. The order given is kept
  // in the member.
  keys.push_back(list_key<Plan, ScalarizingType>(
      "experiment", "fun_types", types, {fun_type_range, false, false, true},
      [](Plan& p) -> std::vector<ScalarizingType>& { return p.algorithm.fun_types; }));
  keys.push_back(list_key<Plan, int>(
      "experiment", "population_sizes", "population sizes swept",
      {population_size_range, false, false, true},
      [](Plan& p) -> std::vector<int>& { return p.algorithm.population_sizes; }));
  keys.push_back(integer_key<Plan, int>(
      "experiment", "replications", "runs per instance, type and population size",
      replications_range, [](Plan& p) -> int& { return p.algorithm.replications; }));
  keys.push_back(flag_key<Plan>(
      "experiment", "time_log",
      "append each run's wall-clock seconds to <results>/TimeLOG/ (names as the fronts')",
      [](Plan& p) -> bool& { return p.algorithm.time_log; }));
  // The list may be empty, and its counts must rise strictly; distinct is not set because
  // increasing covers it. INT_MAX is the most an int element holds.
  keys.push_back(list_key<Plan, int>(
      "experiment", "snapshots",
      "evaluation counts at which each run records its archive in <results>/snapshots/",
      {{"a snapshot count", 1, INT_MAX}, true, true},
      [](Plan& p) -> std::vector<int>& { return p.snapshots; }));
  keys.push_back(objectives_key());
  // Every string is taken, the empty one as "none". So an unset key is written as "" and not left
  // out, and its refused value has to be a number.
  keys.push_back(text_key<Plan>(
      "experiment", "budgets_from",
      "a results folder of the same plan, whose records give each run its evaluations in place "
      "of evaluation_budget and the time limits: a timed study carried out again by its counts; "
      "empty for none",
      [](Plan& p) -> std::string& { return p.budgets_from; },
      {[](std::string_view) { return true; }, "a folder name, or \"\"", "results/timed", ""}));
  keys.push_back(integer_key<Plan, int>(
      "algorithm", "evaluation_budget", "evaluations per run, initialization included",
      evaluation_budget_range, [](Plan& p) -> int& { return p.algorithm.evaluation_budget; }));
  keys.push_back(real_key<Plan>(
      "algorithm", "time_limit",
      "t of a limit of n * m / 2 * t milliseconds of CPU time per run, as the field states its "
      "limits (0: none); a run ends at its first evaluation after the limit or when its budget is "
      "spent, and its record holds the evaluations it spent; the kinds that split their budget "
      "into phases split the time alike, the adaptive local search effort reads an estimate of "
      "the budget, and the record keeps the count of each such decision",
      time_limit_range, [](Plan& p) -> double& { return p.algorithm.time_limit; }));
  keys.push_back(real_key<Plan>(
      "algorithm", "time_limit_seconds",
      "an absolute limit of CPU seconds per run in place of time_limit (0: none)",
      time_limit_seconds_range, [](Plan& p) -> double& { return p.algorithm.time_limit_seconds; }));
  keys.push_back(integer_key<Plan, int>(
      "algorithm", "neighbourhood_size", "nearest other subproblems in a neighbourhood",
      neighbourhood_size_range, [](Plan& p) -> int& { return p.algorithm.neighbourhood_size; }));
  keys.push_back(integer_key<Plan, int>(
      "algorithm", "objective_count", "objectives per schedule: the two of experiment.objectives",
      objective_count_range, [](Plan& p) -> int& { return p.algorithm.objective_count; }));
  // The two examples cover both forms of the value, the word and a number, so each branch of read
  // has one.
  keys.push_back(probability_or_word_key(
      "crossover",
      "chance that a subproblem gets a crossover child in a generation, or \"every\": each gets "
      "one",
      crossover_probability_range, "every",
      [](Plan& p) -> std::optional<double>& { return p.algorithm.crossover_probability; },
      {{std::string("every"), {}}, {0.25, {}}}));
  keys.push_back(choice_key<Plan>(
      "algorithm", "mutation_parent", "whose schedule a mutation child starts from",
      mutation_parents, [](Plan& p) -> MutationParent& { return p.algorithm.mutation_parent; }));
  keys.push_back(choice_key<Plan>(
      "algorithm", "reference_point", "how the reference point follows the schedules",
      reference_point_rules,
      [](Plan& p) -> ReferencePointRule& { return p.algorithm.reference_point_rule; }));
  // Any int is allowed, negative ones too. The value refused is one below INT_MIN, which still
  // fits the wider integer a PlanValue holds.
  keys.push_back(integer_key<Plan, int>(
      "algorithm", "first_generation", "number of the first generation of a run",
      {"the first generation", INT_MIN, INT_MAX},
      [](Plan& p) -> int& { return p.algorithm.first_generation; }));
  keys.push_back(choice_key<Plan>("algorithm", "kind", "the algorithm the runs carry out",
                                  algorithm_kinds,
                                  [](Plan& p) -> AlgorithmKind& { return p.algorithm.kind; }));
  keys.push_back(choice_key<Plan>(
      "algorithm", "initialization", "how the subproblems get their first schedules",
      initializations, [](Plan& p) -> Initialization& { return p.algorithm.initialization; }));
  keys.push_back(choice_key<Plan>(
      "algorithm", "local_search", "what improves a child before the neighbour update",
      local_searches, [](Plan& p) -> LocalSearch& { return p.algorithm.local_search; }));
  keys.push_back(probability_or_word_key(
      "local_search_probability",
      "chance that a child gets the insertion local search, which goes on to a local optimum, or "
      "\"adaptive\": the chance is 4 / n^2 for n jobs, and each search starts at a drawn job and "
      "tries at most E / (M (n - 1)) of them, M subproblems and E evaluations",
      local_search_probability_range, "adaptive",
      [](Plan& p) -> std::optional<double>& { return p.algorithm.local_search_probability; },
      {{0.0, {}}, {std::string("adaptive"), {}}}));
  // Kept in a variable because one more need is added before the row moves into the table.
  PlanKey<Plan> destruction = integer_key<Plan, int>(
      "algorithm", "destruction",
      "jobs a destruction move removes and reinserts greedily: in the decomposition algorithm a "
      "mutation taken with destruction_probability (0: none); in the iterated greedy every move "
      "(0: " +
          std::to_string(default_iterated_greedy_destruction) + ")",
      destruction_range, [](Plan& p) -> int& { return p.algorithm.destruction; });
  // An integer key has no table of variants to take needs from, so this one is stated by hand:
  // they apply once the number is above 0. At 0 the decomposition algorithm makes no such moves.
  destruction.needs.push_back({"algorithm.destruction above 0",
                               [](const Plan& p) { return p.algorithm.destruction > 0; },
                               destruction_move_needs});
  keys.push_back(std::move(destruction));
  keys.push_back(real_key<Plan>(
      "algorithm", "destruction_probability", "chance that a mutation child is a destruction move",
      destruction_probability_range,
      [](Plan& p) -> double& { return p.algorithm.destruction_probability; }));
  keys.push_back(choice_key<Plan>(
      "algorithm", "objective",
      "what the iterated greedy minimises: one of experiment.objectives (the maximum tardiness is "
      "\"tardiness\"), ties broken by the other, but the makespan, judged alone",
      objective_labels, [](Plan& p) -> Objective& { return p.algorithm.objective; }));
  keys.push_back(real_key<Plan>(
      "algorithm", "temperature",
      "Tp of the iterated greedy's acceptance: a worse schedule is taken with probability "
      "exp(-difference / T), T = Tp * (sum of all processing times) / (10 n m)",
      temperature_range, [](Plan& p) -> double& { return p.algorithm.temperature; }));
  // The empty string is refused in a plan, so an unset folder is written as no value at all and
  // shown as "(none)" where it is the default.
  keys.push_back(text_key<Plan>(
      "algorithm", "start_fronts",
      "folder of the schedules a Pareto local search starts from: of each instance, every "
      "<instance>.schedules (a reference-front folder) and <instance>_*.schedules (a results "
      "folder) in it",
      [](Plan& p) -> std::string& { return p.start_fronts; },
      {[](std::string_view text) { return !text.empty(); }, "a folder", "reference-fronts", ""}));
  keys.push_back(choice_key<Plan>("weights", "source", "where the weight vectors come from",
                                  weights_sources,
                                  [](Plan& p) -> WeightsSource& { return p.weights_source; }));
  // No rule, so any string is taken, the empty one included, and it is always written.
  keys.push_back(text_key<Plan>("weights", "dir", "folder of the weights files",
                                [](Plan& p) -> std::string& { return p.weights_dir; }));
  keys.push_back(text_list_key<Plan>(
      "weights", "checksums",
      "checksums of the weights of each population size, as a recorded plan holds them; the "
      "weights read must have them",
      [](Plan& p) -> std::vector<std::string>& { return p.weights_checksums; }, checksum_rule()));
  // A rule on the characters, not on the meaning: "2-00:00:00" passes, and so would "::". The
  // refused example holds a line end, which would begin a new line of the batch script.
  keys.push_back(text_key<Plan>(
      "cluster", "time", "time limit of one Slurm array task",
      [](Plan& p) -> std::string& { return p.cluster.time; },
      {made_of("0123456789:-", false), "a Slurm time such as \"01:30:00\" or \"2-00:00:00\"",
       "2-00:00:00", "1:00\n#SBATCH --x"},
      false));
  // Digits and unit letters only, and not empty; "1 G" is refused for its space.
  keys.push_back(text_key<Plan>(
      "cluster", "memory", "memory of one Slurm array task",
      [](Plan& p) -> std::string& { return p.cluster.memory; },
      {made_of("0123456789KMGT", false), "a Slurm memory size such as \"1G\" or \"500M\"", "500M",
       "1 G"},
      false));
  // The one cluster text that may be empty, which leaves the choice of partition to the cluster.
  // "a;b" is refused because a semicolon is not among the characters allowed.
  keys.push_back(text_key<Plan>(
      "cluster", "partition", "Slurm partition; empty for the cluster's default",
      [](Plan& p) -> std::string& { return p.cluster.partition; },
      {made_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.,-", true),
       "a partition name of letters, digits, '_', '.', ',' or '-'", "batch", "a;b"},
      false));
  keys.push_back(integer_key<Plan, int>(
      "cluster", "runs_per_task", "runs one Slurm array task carries out (--runs-per-task)",
      runs_per_task_range, [](Plan& p) -> int& { return p.cluster.runs_per_task; }, false));
  return keys;
}

// Each row reads and writes a single [[instance]] table. Rules that join several keys, such as
// taillard excluding file, cannot be checked by a row, which sees only its own value.
std::vector<PlanKey<InstanceEntry>> make_instance_keys() {
  std::vector<PlanKey<InstanceEntry>> keys;
  // The rule takes a text when it expands to at least one built-in name, so "ta021-ta030" passes
  // and "ta121", one past the last, does not.
  keys.push_back(text_key<InstanceEntry>(
      "instance", "taillard",
      "a built-in Taillard instance or range: \"ta021\", \"ta021-ta030\" (nothing else in that "
      "[[instance]])",
      [](InstanceEntry& e) -> std::string& { return e.taillard; },
      {[](std::string_view text) { return !taillard_names_in(text).empty(); },
       "a built-in instance ta001 to ta120, or a range such as \"ta021-ta030\"", "ta021-ta030",
       "ta121"}));
  keys.push_back(text_key<InstanceEntry>(
      "instance", "file", "an instance file, relative to the working directory",
      [](InstanceEntry& e) -> std::string& { return e.file; },
      {[](std::string_view text) { return !text.empty(); }, "an instance file", "a.dat", ""}));
  keys.push_back(
      choice_key<InstanceEntry>("instance", "format", "the layout of the file", instance_formats,
                                [](InstanceEntry& e) -> InstanceFormat& { return e.format; }));
  PlanKey<InstanceEntry> name =
      text_key<InstanceEntry>("instance", "name", "name in file names and the manifest",
                              [](InstanceEntry& e) -> std::string& { return e.name; },
                              {is_safe_name, safe_name_rule, "shipped-20.v2", "../x"});
  // Replaces the text default_text_of would derive: the default depends on another key, the file,
  // so an empty entry cannot show it.
  name.default_text = "the file's name without extension";
  keys.push_back(std::move(name));
  // Optional rather than 0 when left out, so that a file's format can tell a missing count from a
  // given one.
  keys.push_back(optional_integer_key<InstanceEntry>(
      "instance", "jobs", "jobs of a karvo-format file", job_count_range,
      [](InstanceEntry& e) -> std::optional<std::int64_t>& { return e.jobs; }, "(none)"));
  keys.push_back(optional_integer_key<InstanceEntry>(
      "instance", "machines", "machines of a karvo-format file", machine_count_range,
      [](InstanceEntry& e) -> std::optional<std::int64_t>& { return e.machines; }, "(none)"));
  // The default text tells what is used when the member is empty; the row itself stores no seed in
  // that case.
  keys.push_back(optional_integer_key<InstanceEntry>(
      "instance", "due_date_seed",
      "seed of the due dates of a file without them: d = trunc(P (1 + 3r)), r from Taillard's "
      "generator",
      due_date_seed_range,
      [](InstanceEntry& e) -> std::optional<std::int64_t>& { return e.due_date_seed; },
      "the header's seed"));
  // An entry without a checksum writes none, because the rule refuses the empty string; both
  // checksum keys of an instance work this way.
  keys.push_back(text_key<InstanceEntry>(
      "instance", "checksum",
      "checksum of the instance's data, as a recorded plan holds it; the data read must have it",
      [](InstanceEntry& e) -> std::string& { return e.checksum; }, checksum_rule()));
  keys.push_back(text_key<InstanceEntry>(
      "instance", "start_checksum",
      "checksum of the schedules files a Pareto local search read for the instance from "
      "start_fronts, as a recorded plan holds it; the files read must have it",
      [](InstanceEntry& e) -> std::string& { return e.start_checksum; }, checksum_rule()));
  return keys;
}

// Only the name has a row here. The table's other keys are those of [algorithm], whose rows
// plan_keys() already holds.
std::vector<PlanKey<NamedConfiguration>> make_configuration_keys() {
  std::vector<PlanKey<NamedConfiguration>> keys;
  keys.push_back(text_key<NamedConfiguration>(
      "configuration", "name",
      "the configuration's name: its label in runs.csv and every report, in its runs' file names "
      "and seeding keys; the table's other keys are keys of [algorithm], set over the plan's",
      [](NamedConfiguration& c) -> std::string& { return c.name; },
      {is_safe_name, safe_name_rule, "memetic", "MOEA/D"}));
  // Applies to the row pushed just above, so it must stay directly after it. A row for a second
  // key has to come after this line.
  keys.back().default_text = "(none: a [[configuration]] must have one)";
  return keys;
}

std::string number_text(double value) {
  // The shortest text of a double that reads back as the same number takes at most 24 characters,
  // so 32 are enough.
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  // The conversion adds no terminating null, so the string is built from the two ends. 2.0 comes
  // out as "2" and gets its ".0" below; 0.25 and 1e+30 stay as they are, and the letters searched
  // for also leave "inf" and "nan" alone.
  std::string shown(text, error == std::errc{} ? end : text);
  // A TOML float needs a point or an exponent.
  if (shown.find_first_of(".eni") == std::string::npos) shown += ".0";
  return shown;
}

// A TOML basic string.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // These two would end the string or start an escape, so a backslash goes before each.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      // Room for the backslash, the u, four digits and the null: 7 characters. The test above
      // compares as unsigned because bytes of UTF-8 text are negative where char is signed, and
      // would then count as control characters.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

template <typename Target>
std::string default_text_of(const PlanKey<Target>& key) {
  // A row's own text comes first, for defaults that depend on something else or that have no value
  // to show.
  if (!key.default_text.empty()) return std::string(key.default_text);
  // Otherwise the default is what write gives for a fresh target, so changing an initial value in
  // the struct changes the help as well. A member that writes no value shows as "(none)".
  const std::optional<PlanValue> value = key.write(Target{});
  return value ? plan_value_text(*value) : "(none)";
}

}  // namespace

std::span<const PlanKey<Plan>> plan_keys() {
  // Built on the first call and kept until the program ends, with the start guarded by the
  // language against several threads. The vector is not changed afterwards, so spans and pointers
  // to its rows stay valid.
  static const std::vector<PlanKey<Plan>> keys = make_plan_keys();
  return keys;
}

std::span<const PlanKey<InstanceEntry>> instance_keys() {
  static const std::vector<PlanKey<InstanceEntry>> keys = make_instance_keys();
  return keys;
}

std::span<const PlanKey<NamedConfiguration>> configuration_keys() {
  static const std::vector<PlanKey<NamedConfiguration>> keys = make_configuration_keys();
  return keys;
}

// Takes the bare key, without its section. Of the instance keys only these three give true: the
// range itself and the two checksums a recorded plan adds.
bool goes_with_taillard(std::string_view key) {
  return key == "taillard" || key == "checksum" || key == "start_checksum";
}

std::span<const std::string_view> plan_sections() {
  // Static, so the span returned does not outlive the array. The order is that of the help's
  // sections, and the names must match the sections of the rows and the two that table_heading and
  // for_keys_of test for.
  static constexpr std::array<std::string_view, 6> sections{
      "experiment", "algorithm", "weights", "cluster", "configuration", "instance"};
  return sections;
}

// Takes section and key together and looks in plan_keys() only: keys of [[instance]] and
// [[configuration]] are not found. The pointer stays valid, since the table is not changed after
// it is built.
const PlanKey<Plan>* find_plan_key(std::string_view full_name) {
  for (const PlanKey<Plan>& key : plan_keys()) {
    if (key.full_name() == full_name) return &key;
  }
  return nullptr;
}

// Unlike find_plan_key this takes the bare name, which is enough because the table has a single
// section.
const PlanKey<InstanceEntry>* find_instance_key(std::string_view name) {
  for (const PlanKey<InstanceEntry>& key : instance_keys()) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

std::string plan_value_text(const PlanValue& value) {
  // One overload for each type a value can hold, so a type added to PlanValue does not compile
  // until it gets a text here.
  struct Text {
    std::string operator()(std::monostate) const { return "{}"; }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const { return number_text(number); }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(const std::string& text) const { return quoted(text); }
    std::string operator()(const PlanValue::List& list) const {
      std::string text = "[";
      for (std::size_t i = 0; i < list.size(); ++i) {
        // Elements go through plan_value_text again, so they are quoted and formed as single
        // values are, and nested lists work too: ["a", "b"] or [1, 2]. The empty list gives [].
        text += (i > 0 ? ", " : "") + plan_value_text(list[i]);
      }
      return text + "]";
    }
  };
  return std::visit(Text{}, value.value);
}

// One overload per kind of target, so the help's templates can call default_text for any row
// without naming its table, while default_text_of stays private to this source.
std::string default_text(const PlanKey<Plan>& key) {
  return default_text_of(key);
}

std::string default_text(const PlanKey<InstanceEntry>& key) {
  return default_text_of(key);
}

std::string default_text(const PlanKey<NamedConfiguration>& key) {
  return default_text_of(key);
}

}  // namespace karvo

#include "problem/instance_reader.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/diagnostics.hpp"
#include "core/file_names.hpp"

namespace karvo {

namespace {

// Sums of this size keep every completion time, tardiness and objective difference of the
// program within 32-bit signed arithmetic.
constexpr std::int64_t largest_sound_total = (std::int64_t{1} << 30) - 1;

bool is_space(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Formatted extraction of one decimal integer, the way a text stream reads an int: skip white
// space, take an optional sign and at least one digit, stop at the first other character.
class IntegerReader {
 public:
  explicit IntegerReader(std::string_view text) : text_(text) {}

  // Reads the next integer into `value`; false when there is none, after which the reader
  // stays failed and `failure()` says why.
  bool next(std::int32_t& value) {
    if (!failure_.empty()) return false;
    while (position_ < text_.size() && is_space(text_[position_])) ++position_;
    const std::size_t start = position_;
    std::size_t cursor = position_;
    bool negative = false;
    if (cursor < text_.size() && (text_[cursor] == '+' || text_[cursor] == '-')) {
      negative = text_[cursor] == '-';
      ++cursor;
    }
    std::int64_t magnitude = 0;
    const std::size_t digits_start = cursor;
    while (cursor < text_.size() && is_digit(text_[cursor])) {
      magnitude =
          std::min<std::int64_t>(magnitude * 10 + (text_[cursor] - '0'), std::int64_t{1} << 40);
      ++cursor;
    }
    if (start == text_.size()) return fail("end of file");
    if (cursor == digits_start) return fail("stopped at '" + token_at(start) + "'");
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value < std::numeric_limits<std::int32_t>::min() ||
        signed_value > std::numeric_limits<std::int32_t>::max()) {
      return fail("stopped at '" + token_at(start) + "', beyond 32 bits");
    }
    value = static_cast<std::int32_t>(signed_value);
    position_ = cursor;
    return true;
  }

  const std::string& failure() const { return failure_; }

 private:
  bool fail(std::string why) {
    failure_ = std::move(why);
    return false;
  }

  // The white-space delimited token at `start`, shortened for the message.
  std::string token_at(std::size_t start) const {
    constexpr std::size_t shown = 24;
    std::size_t end = start;
    while (end < text_.size() && !is_space(text_[end]) && end - start < shown) ++end;
    return std::string(text_.substr(start, end - start));
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::string failure_;
};

std::int64_t magnitude_total(const FlowshopInstance& instance) {
  std::int64_t total = 0;
  for (const std::int32_t p : instance.processing_times) total += std::llabs(p);
  std::int64_t largest_due_date = 0;
  for (const std::int32_t d : instance.due_dates) {
    largest_due_date = std::max<std::int64_t>(largest_due_date, std::llabs(d));
  }
  return total + largest_due_date;
}

// Empties an instance whose times could overflow 32-bit completion times to zeros; returns
// whether it did.
bool clear_if_too_large(FlowshopInstance& instance) {
  if (magnitude_total(instance) <= largest_sound_total) return false;
  std::fill(instance.processing_times.begin(), instance.processing_times.end(), 0);
  std::fill(instance.due_dates.begin(), instance.due_dates.end(), 0);
  return true;
}

}  // namespace

std::string parse_instance(std::string_view text, FlowshopInstance& instance) {
  IntegerReader reader(text);
  const std::size_t expected = instance.processing_times.size() + instance.due_dates.size();
  std::size_t read = 0;
  for (auto* entries : {&instance.processing_times, &instance.due_dates}) {
    for (std::int32_t& entry : *entries) {
      if (!reader.next(entry)) {
        // The run goes on with what was read, which must be bounded as well.
        clear_if_too_large(instance);
        return "expected " + std::to_string(expected) + " integers, read " + std::to_string(read) +
               " (" + reader.failure() + ")";
      }
      ++read;
    }
  }
  if (clear_if_too_large(instance)) {
    return "times too large: the processing times and the largest due date add up to more than " +
           std::to_string(largest_sound_total);
  }
  return {};
}

bool FlowshopInstance::load(std::int32_t n, std::int32_t m) {
  job_count = n;
  machine_count = m;
  processing_times.assign(static_cast<std::size_t>(n) * m, 0);
  due_dates.assign(n, 0);
  const std::string name = instance_file_name(n);
  std::ifstream file(name);
  if (!file) {
    report_problem(name, std::string("cannot open: ") + std::strerror(errno));
    return false;
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) {
    report_problem(name, std::string("cannot read: ") + std::strerror(errno));
    return false;
  }
  const std::string problem = parse_instance(contents.str(), *this);
  if (!problem.empty()) {
    report_problem(name, problem);
    return false;
  }
  return true;
}

}  // namespace karvo

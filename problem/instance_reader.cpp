#include "problem/instance_reader.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <streambuf>

#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "core/input_file.hpp"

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
// space, take an optional sign and at least one digit, stop at the first other character. The
// bytes come from a stream buffer and are looked at once each, so that nothing after the last
// value needed is read, however long the file.
class IntegerReader {
 public:
  explicit IntegerReader(std::streambuf& bytes) : bytes_(bytes) {}

  // Reads the next integer into `value`; false when there is none, after which the reader
  // stays failed and `failure()` says why.
  bool next(std::int32_t& value) {
    if (!failure_.empty()) return false;
    int c = bytes_.sgetc();
    while (c != eof && is_space(static_cast<char>(c))) c = bytes_.snextc();
    if (c == eof) return fail("end of file");
    std::string token;
    bool negative = false;
    if (c == '+' || c == '-') {
      negative = c == '-';
      token += static_cast<char>(c);
      c = bytes_.snextc();
    }
    std::int64_t magnitude = 0;
    bool any_digit = false;
    while (c != eof && is_digit(static_cast<char>(c))) {
      magnitude = std::min<std::int64_t>(magnitude * 10 + (c - '0'), std::int64_t{1} << 40);
      if (token.size() < shown_token_length) token += static_cast<char>(c);
      any_digit = true;
      c = bytes_.snextc();
    }
    if (!any_digit) return fail("stopped at '" + rest_of_token(token) + "'");
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value < std::numeric_limits<std::int32_t>::min() ||
        signed_value > std::numeric_limits<std::int32_t>::max()) {
      return fail("stopped at '" + rest_of_token(token) + "', beyond 32 bits");
    }
    value = static_cast<std::int32_t>(signed_value);
    return true;
  }

  const std::string& failure() const { return failure_; }

 private:
  static constexpr int eof = std::char_traits<char>::eof();
  static constexpr std::size_t shown_token_length = 24;

  bool fail(std::string why) {
    failure_ = std::move(why);
    return false;
  }

  // `start` and the rest of the white-space delimited token it begins, shortened for the
  // message. The reading stops here, so the bytes may be used up.
  std::string rest_of_token(std::string start) {
    for (int c = bytes_.sgetc();
         c != eof && !is_space(static_cast<char>(c)) && start.size() < shown_token_length;
         c = bytes_.snextc()) {
      start += static_cast<char>(c);
    }
    return start;
  }

  std::streambuf& bytes_;
  std::string failure_;
};

// The bytes of a text already in memory.
class TextBytes : public std::streambuf {
 public:
  explicit TextBytes(std::string_view text) {
    char* begin = const_cast<char*>(text.data());  // the get area is only read
    setg(begin, begin, begin + text.size());
  }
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
  TextBytes bytes(text);
  return parse_instance(bytes, instance);
}

std::string parse_instance(std::streambuf& bytes, FlowshopInstance& instance) {
  IntegerReader reader(bytes);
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
  std::string problem = times_too_large_problem(instance);
  clear_if_too_large(instance);
  return problem;
}

std::string times_too_large_problem(const FlowshopInstance& instance) {
  if (magnitude_total(instance) <= largest_sound_total) return {};
  return "times too large: the processing times and the largest due date add up to more than " +
         std::to_string(largest_sound_total);
}

std::string read_instance_values(const std::string& file_name, FlowshopInstance& instance) {
  InputFile file(file_name);
  if (!file.is_open()) return file.open_problem();
  std::string problem = parse_instance(file.bytes(), instance);
  if (const std::string read_problem = file.read_problem(); !read_problem.empty()) {
    // What came before the failed read is no instance to run on.
    std::fill(instance.processing_times.begin(), instance.processing_times.end(), 0);
    std::fill(instance.due_dates.begin(), instance.due_dates.end(), 0);
    return read_problem;
  }
  return problem;
}

bool FlowshopInstance::load(std::int32_t n, std::int32_t m) {
  job_count = n;
  machine_count = m;
  processing_times.assign(static_cast<std::size_t>(n) * m, 0);
  due_dates.assign(n, 0);
  const std::string name = instance_file_name(n);
  const std::string problem = read_instance_values(name, *this);
  if (!problem.empty()) {
    report_problem(name, problem);
    return false;
  }
  return true;
}

}  // namespace karvo

/*
 * Reads flowshop instances from text in four layouts and writes three of them back. Control runs
 * from read_instance_file through read_instance_text to read_in_layout, which picks the reader.
 * Three readers pull non-blank lines from one Lines cursor and split them with Fields, so the
 * order of their calls is the order of the sections in the text. The fourth hands the text to
 * parse_instance and then examines what is left behind the due dates. Problems travel as strings,
 * empty meaning success, and a reader builds its instance locally, moving it out after the last
 * check.
 */
#include "problem/instance_formats.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

#include "core/experiment_preset.hpp"
#include "core/input_file.hpp"
#include "problem/instance_reader.hpp"
#include "problem/taillard_generator.hpp"

namespace karvo {

namespace {

// Written whole by format_taillard_instance and quoted in messages. The reader compares just the
// opening words, so the rest of a file's header line may differ.
constexpr std::string_view taillard_header =
    "number of jobs, number of machines, initial seed, upper bound and lower bound :";

// A fixed ASCII set, so the result depends on no locale. A char below zero is also harmless here,
// whereas std::isspace requires a value representable as unsigned char.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Callers pass numbers counted from 1, blank lines included, so a message points at the line an
// editor shows.
std::string line_prefix(int line_number) {
  return "line " + std::to_string(line_number) + ": ";
}

// A token as a message shows it: at most 24 characters.
std::string shown(std::string_view token) {
  std::string quoted(1, '\'');
  quoted.append(token.substr(0, 24));
  quoted += '\'';
  return quoted;
}

// The white-space separated fields of one line, read one at a time.
class Fields {
 public:
  // Holds a view, not a copy, so the text behind `line` must outlive the reader and the fields it
  // hands out.
  explicit Fields(std::string_view line) : line_(line) {}

  // Skips blanks, then takes the run up to the next blank. At the end of the line it returns false
  // and leaves `field` unchanged; a field returned is therefore not empty.
  bool next(std::string_view& field) {
    while (position_ < line_.size() && is_space(line_[position_])) ++position_;
    if (position_ == line_.size()) return false;
    const std::size_t start = position_;
    while (position_ < line_.size() && !is_space(line_[position_])) ++position_;
    field = line_.substr(start, position_ - start);
    return true;
  }

  // Consumes the remaining fields while counting them, so next returns false afterwards.
  std::size_t count_rest() {
    std::size_t count = 0;
    for (std::string_view field; next(field);) ++count;
    return count;
  }

 private:
  std::string_view line_;
  // Just behind the last field returned, or at the end of the line.
  std::size_t position_ = 0;
};

// The non-blank lines of a text with their numbers, counted from 1.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  bool next(std::string_view& line, int& number) {
    while (position_ < text_.size()) {
      // find gives npos when the last line has no newline; the minimum turns that into the end of
      // the text, so the last line is read like the others.
      const std::size_t end = std::min(text_.find('\n', position_), text_.size());
      line = text_.substr(position_, end - position_);
      number = ++line_number_;
      // Steps over the newline. After an unterminated last line this is one past the size, which
      // the loop condition takes as the end.
      position_ = end + 1;
      if (std::any_of(line.begin(), line.end(), [](char c) { return !is_space(c); })) return true;
    }
    return false;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int line_number_ = 0;
};

// An optionally signed decimal integer that is the whole field and fits in 32 bits; otherwise
// what is wrong with the field.
std::string parse_field(std::string_view field, std::int32_t& value) {
  std::size_t cursor = 0;
  const bool negative = !field.empty() && field[0] == '-';
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) cursor = 1;
  // Catches the empty field and a lone sign, which would otherwise pass the digit loop without an
  // iteration and read as 0.
  if (cursor == field.size()) return shown(field) + " is not an integer";
  std::int64_t magnitude = 0;
  for (; cursor < field.size(); ++cursor) {
    if (!is_digit(field[cursor])) return shown(field) + " is not an integer";
    // The cap at 2^40 keeps the next step, at most 10 * 2^40 + 9, far inside 64 bits however long
    // the field is. A capped magnitude stays at 2^40 or more even before further digits are capped
    // again, so it still fails the 32-bit test below.
    magnitude =
        std::min<std::int64_t>(magnitude * 10 + (field[cursor] - '0'), std::int64_t{1} << 40);
  }
  // The sign is applied in 64 bits so that -2147483648 is accepted although 2147483648 is not.
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value < std::numeric_limits<std::int32_t>::min() ||
      signed_value > std::numeric_limits<std::int32_t>::max()) {
    return shown(field) + " is beyond 32 bits";
  }
  value = static_cast<std::int32_t>(signed_value);
  return {};
}

// Reads every field of `line` as an integer into `values`, which must hold exactly
// values.size() of them; `expected` names them for the message.
std::string parse_line(std::string_view line, int number, std::span<std::int32_t> values,
                       const std::string& expected) {
  Fields fields(line);
  std::size_t count = 0;
  for (std::string_view field; fields.next(field); ++count) {
    // One field too many: it is counted together with the rest, without being parsed, so the
    // message gives the true total. With 3 values expected and 5 fields, count is 3 here and
    // becomes 3 + 1 + 1 = 5; the break skips the loop's own increment.
    if (count == values.size()) {
      count += 1 + fields.count_rest();
      break;
    }
    const std::string problem = parse_field(field, values[count]);
    if (!problem.empty()) return line_prefix(number) + problem;
  }
  if (count != values.size()) {
    return line_prefix(number) + "expected " + expected + ", found " + std::to_string(count);
  }
  return {};
}

// Lower case with white space runs made single blanks, trimmed: header lines compared loosely.
std::string normalised(std::string_view line) {
  std::string result;
  // Headers are short, so 200 characters suffice for the comparison and a huge line is not copied
  // whole.
  Fields fields(line.substr(0, 200));
  for (std::string_view field; fields.next(field);) {
    if (!result.empty()) result += ' ';
    for (const char c : field) {
      // Lowers ASCII letters alone, leaving other bytes as they are: "Due   DATES :" becomes "due
      // dates :".
      result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return result;
}

// Must pass before sized_instance runs, because the vectors there are sized straight from these
// two numbers.
std::string check_shape(const InstanceShape& shape) {
  if (shape.jobs < min_instance_jobs || shape.jobs > max_instance_jobs) {
    return "jobs must be " + std::to_string(min_instance_jobs) + " to " +
           std::to_string(max_instance_jobs) + ", found " + std::to_string(shape.jobs);
  }
  if (shape.machines < min_instance_machines || shape.machines > max_instance_machines) {
    return "machines must be " + std::to_string(min_instance_machines) + " to " +
           std::to_string(max_instance_machines) + ", found " + std::to_string(shape.machines);
  }
  return {};
}

// Ties the accepted seeds to the generator's modulus: changing one without the other stops the
// build.
static_assert(due_date_seed_range.low == 1 &&
              due_date_seed_range.high == TaillardStream::modulus - 1);

// `what` opens the message, letting the caller tell a seed given by the user from the one in a
// file's header.
std::string check_seed(std::int32_t seed, std::string_view what) {
  if (due_date_seed_range.holds(seed)) return {};
  return std::string(what) + " " + std::to_string(seed) + " is outside " +
         std::to_string(due_date_seed_range.low) + " to " +
         std::to_string(due_date_seed_range.high);
}

// Fixes the storage order the readers and writers here rely on: times lie job after job, with job
// j on machine k at j * machines + k. With 5 machines, job 2 on machine 1 (both from 0) is entry
// 11. Due dates start at 0 and weights at 1, so a layout without weights needs no further step.
FlowshopInstance sized_instance(const InstanceShape& shape) {
  FlowshopInstance instance;
  instance.job_count = shape.jobs;
  instance.machine_count = shape.machines;
  instance.processing_times.assign(static_cast<std::size_t>(shape.jobs) * shape.machines, 0);
  instance.due_dates.assign(shape.jobs, 0);
  instance.weights.assign(shape.jobs, 1);
  return instance;
}

// Where the reading of `count` integers the way parse_instance reads them ends in `text`.
std::size_t end_of_integers(std::string_view text, std::size_t count) {
  // Checks nothing itself and relies on parse_instance having accepted the text. For "12 -3\n7 9"
  // and a count of 3 it stops at position 7, just behind the 7; if the text runs out it stops at
  // its size.
  std::size_t position = 0;
  for (std::size_t i = 0; i < count; ++i) {
    while (position < text.size() && is_space(text[position])) ++position;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
    while (position < text.size() && is_digit(text[position])) ++position;
  }
  return position;
}

// Counts the newlines before `position`, which must not exceed the size of the text. A position on
// a newline still belongs to the line that newline ends.
int line_number_at(std::string_view text, std::size_t position) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + position, '\n'));
}

// The values separated by single spaces, and a line end.
void append_line(std::string& text, const std::vector<std::int32_t>& values) {
  for (std::size_t j = 0; j < values.size(); ++j) {
    if (j > 0) text += ' ';
    text += std::to_string(values[j]);
  }
  text += '\n';
}

// What is wrong with a weight, or nothing: weights are 0 or more.
std::string weight_problem(std::int32_t weight) {
  if (weight >= 0) return {};
  // read_karvo_instance searches for the words "weights must be" to recognise this message, so the
  // two have to change together.
  return "weight " + std::to_string(weight) + " is negative; weights must be 0 or more";
}

// Reads the weights of `text` (white-space separated integers, exactly n of them) into the
// instance; `line` is the line `text` starts on, for the messages.
std::string read_weights_text(std::string_view text, int line, FlowshopInstance& instance) {
  // Collected aside, so a problem halfway leaves the instance's weights as they were. The weights
  // may spread over several lines; their total is what counts.
  std::vector<std::int32_t> weights;
  Lines lines(text);
  std::string_view one;
  int number = 0;
  while (lines.next(one, number)) {
    Fields fields(one);
    for (std::string_view field; fields.next(field);) {
      std::int32_t weight = 0;
      std::string problem = parse_field(field, weight);
      if (problem.empty()) problem = weight_problem(weight);
      if (!problem.empty()) return line_prefix(line + number - 1) + problem;
      // Tested before the push, so the vector never grows past the job count, however much text
      // follows.
      if (weights.size() == static_cast<std::size_t>(instance.job_count)) {
        return line_prefix(line + number - 1) + "unexpected text after the " +
               std::to_string(instance.job_count) + " weights";
      }
      weights.push_back(weight);
    }
  }
  if (weights.size() != static_cast<std::size_t>(instance.job_count)) {
    return "expected " + std::to_string(instance.job_count) +
           " weights after the due dates, found " + std::to_string(weights.size());
  }
  instance.weights = std::move(weights);
  instance.weights_given = true;
  return {};
}

// Reads the job lines of 'machine time' pairs, machines in order, into the instance's times.
std::string read_job_pairs(Lines& lines, const InstanceShape& shape, FlowshopInstance& instance) {
  std::string_view line;
  int number = 0;
  // One row is reused for the job lines: entry 2k is the machine number of pair k and entry 2k + 1
  // its time.
  std::vector<std::int32_t> row(static_cast<std::size_t>(shape.machines) * 2);
  const std::string expected_row = std::to_string(shape.machines) + " 'machine time' pairs (" +
                                   std::to_string(row.size()) + " numbers)";
  for (std::int32_t j = 0; j < shape.jobs; ++j) {
    if (!lines.next(line, number)) {
      return "expected " + std::to_string(shape.jobs) + " job lines, found " + std::to_string(j) +
             " (end of file)";
    }
    if (std::string problem = parse_line(line, number, row, expected_row); !problem.empty()) {
      return problem;
    }
    for (std::int32_t k = 0; k < shape.machines; ++k) {
      const std::int32_t machine = row[2 * static_cast<std::size_t>(k)];
      // Tested before the order so that a number no machine has gets its own message. With 3
      // machines, a 3 in the second pair is out of range, while a 2 there is merely out of order.
      if (machine < 0 || machine >= shape.machines) {
        return line_prefix(number) + "machine " + std::to_string(machine) +
               " is out of range 0 to " + std::to_string(shape.machines - 1);
      }
      if (machine != k) {
        return line_prefix(number) + "machine " + std::to_string(machine) + " where machine " +
               std::to_string(k) + " was expected (machines in order)";
      }
      // Since machine equals k by now, the pair's place in the line can serve as the column.
      instance.processing_times[static_cast<std::size_t>(j) * shape.machines + k] =
          row[2 * static_cast<std::size_t>(k) + 1];
    }
  }
  return {};
}

// The 'jobs machines' line of the pairs and Reldue layouts, then the job lines: `instance` is
// sized and given its times (its due dates 0, its weights 1).
std::string read_pairs_and_times(Lines& lines, FlowshopInstance& instance) {
  std::string_view line;
  int number = 0;
  if (!lines.next(line, number)) return "expected 'jobs machines' (end of file)";
  std::int32_t header[2] = {};
  // The expected text is left empty because the message of parse_line is dropped in favour of the
  // one below.
  if (!parse_line(line, number, header, "").empty()) {
    return line_prefix(number) + "expected 'jobs machines'";
  }
  const InstanceShape shape{header[0], header[1]};
  if (std::string problem = check_shape(shape); !problem.empty()) {
    return line_prefix(number) + problem;
  }
  instance = sized_instance(shape);
  // Leaves `lines` just behind the last job line, where the Reldue reader goes on and the pairs
  // reader checks for surplus text.
  return read_job_pairs(lines, shape, instance);
}

}  // namespace

std::string format_karvo_instance(const FlowshopInstance& instance) {
  std::string text;
  const std::int32_t m = instance.machine_count;
  for (std::int32_t j = 0; j < instance.job_count; ++j) {
    for (std::int32_t k = 0; k < m; ++k) {
      if (k > 0) text += ' ';
      text += std::to_string(instance.processing_times[static_cast<std::size_t>(j) * m + k]);
    }
    text += '\n';
  }
  append_line(text, instance.due_dates);
  // The weights line is left out when the weights were not given; read_karvo_instance takes its
  // absence as weights of 1.
  if (instance.weights_given) append_line(text, instance.weights);
  return text;
}

std::string read_karvo_instance(std::string_view text, const InstanceShape& shape,
                                FlowshopInstance& out) {
  if (std::string problem = check_shape(shape); !problem.empty()) return problem;
  FlowshopInstance instance = sized_instance(shape);
  if (std::string problem = parse_instance(text, instance); !problem.empty()) return problem;
  // The integers the layout requires: 2 jobs on 3 machines make 6 times and 2 due dates, so 8.
  // Anything but white space behind them is tried as weights.
  const std::size_t count = instance.processing_times.size() + instance.due_dates.size();
  const std::size_t end = end_of_integers(text, count);
  const auto rest = text.substr(end);
  const auto surplus = std::find_if(rest.begin(), rest.end(), [](char c) { return !is_space(c); });
  if (surplus != rest.end()) {
    // A line of weights may follow the due dates.
    const int line = line_number_at(text, end);
    if (std::string problem = read_weights_text(rest, line, instance); !problem.empty()) {
      // A negative weight shows that a weights line was meant, so its own message is kept. Other
      // problems, such as a wrong count or a word, are reported as surplus text, at the line where
      // that text begins.
      if (problem.find("weights must be") != std::string::npos) return problem;
      return line_prefix(line_number_at(text, end + (surplus - rest.begin()))) +
             "unexpected text after the " + std::to_string(count) + " integers of " +
             std::to_string(shape.jobs) + " jobs on " + std::to_string(shape.machines) +
             " machines and their due dates (only a line of " + std::to_string(shape.jobs) +
             " weights may follow them)";
    }
  }
  out = std::move(instance);
  return {};
}

std::string read_taillard_instance(std::string_view text, std::optional<std::int32_t> due_date_seed,
                                   FlowshopInstance& out) {
  // The seed is judged before the text is touched, so a bad one is reported whatever the file
  // holds.
  if (due_date_seed) {
    if (std::string problem = check_seed(*due_date_seed, "due-date seed"); !problem.empty()) {
      return problem;
    }
  }
  Lines lines(text);
  std::string_view line;
  int number = 0;
  if (!lines.next(line, number)) {
    return "expected the header '" + std::string(taillard_header) + "' (end of file)";
  }
  if (!normalised(line).starts_with("number of jobs")) {
    return line_prefix(number) + "expected the header '" + std::string(taillard_header) + "'";
  }
  if (!lines.next(line, number)) {
    return "expected the numbers of the header (end of file)";
  }
  std::int32_t header[5] = {};
  if (std::string problem = parse_line(
          line, number, header, "5 numbers (jobs, machines, seed, upper bound, lower bound)");
      !problem.empty()) {
    return problem;
  }
  // Of the five header numbers, the two bounds are parsed but not kept, and the seed matters just
  // when the due dates have to be derived from it.
  const InstanceShape shape{header[0], header[1]};
  if (std::string problem = check_shape(shape); !problem.empty()) {
    return line_prefix(number) + problem;
  }
  // `number` moves on with the lines read below; a problem with the header's seed is found later
  // and must still name this line.
  const int header_line = number;
  if (!lines.next(line, number)) return "expected 'processing times :' (end of file)";
  if (!normalised(line).starts_with("processing times")) {
    return line_prefix(number) + "expected 'processing times :'";
  }
  FlowshopInstance instance = sized_instance(shape);
  // Holds one value per job and is reused for the machine lines, the due dates and the weights.
  std::vector<std::int32_t> row(shape.jobs);
  const std::string expected_row = std::to_string(shape.jobs) + " processing times";
  for (std::int32_t k = 0; k < shape.machines; ++k) {
    if (!lines.next(line, number)) {
      return "expected " + std::to_string(shape.machines) + " lines of processing times, found " +
             std::to_string(k) + " (end of file)";
    }
    if (std::string problem = parse_line(line, number, row, expected_row); !problem.empty()) {
      return problem;
    }
    for (std::int32_t j = 0; j < shape.jobs; ++j) {
      // Transposes: the file has one line per machine, the instance one run of times per job.
      instance.processing_times[static_cast<std::size_t>(j) * shape.machines + k] = row[j];
    }
  }
  // An instance of its own due dates, as karvo_sweep --export-instances writes one, names them in
  // a last section.
  if (lines.next(line, number)) {
    if (!normalised(line).starts_with("due dates")) {
      return line_prefix(number) + "unexpected text after the " + std::to_string(shape.machines) +
             " lines of processing times (one instance per file)";
    }
    // Two sources of due dates would contradict each other, so the seed is refused instead of
    // being silently ignored.
    if (due_date_seed) {
      return line_prefix(number) + "a due-date seed does not apply: the file carries its due dates";
    }
    if (!lines.next(line, number)) return "expected a line of due dates (end of file)";
    if (std::string problem =
            parse_line(line, number, row, std::to_string(shape.jobs) + " due dates");
        !problem.empty()) {
      return problem;
    }
    instance.due_dates.assign(row.begin(), row.end());
    // And, as the export writes them, a section of weights.
    if (lines.next(line, number)) {
      if (!normalised(line).starts_with("weights")) {
        return line_prefix(number) + "unexpected text after the due dates (one instance per file)";
      }
      if (!lines.next(line, number)) return "expected a line of weights (end of file)";
      if (std::string problem =
              parse_line(line, number, row, std::to_string(shape.jobs) + " weights");
          !problem.empty()) {
        return problem;
      }
      for (const std::int32_t weight : row) {
        if (std::string problem = weight_problem(weight); !problem.empty()) {
          return line_prefix(number) + problem;
        }
      }
      if (lines.next(line, number)) {
        return line_prefix(number) + "unexpected text after the weights (one instance per file)";
      }
      instance.weights.assign(row.begin(), row.end());
      instance.weights_given = true;
    }
    if (std::string problem = times_too_large_problem(instance); !problem.empty()) return problem;
    out = std::move(instance);
    return {};
  }
  if (due_date_seed) {
    // A given seed replaces the header's, whose value is then not even checked.
    draw_due_dates(*due_date_seed, instance);
  } else {
    if (std::string problem = check_seed(header[2], "seed"); !problem.empty()) {
      return line_prefix(header_line) + problem;
    }
    TaillardStream stream(header[2]);
    // Draws and discards one fraction per time, so the due dates continue where the times would
    // have left the generator. For 20 jobs on 5 machines that is 100 draws; a different number
    // would shift the stream and change the due dates. The times read from the file stay
    // untouched.
    for (std::size_t draw = 0; draw < instance.processing_times.size(); ++draw) {
      stream.next_fraction();
    }
    draw_due_dates(stream, instance);
  }
  // Runs after the due dates are set, as in the other branch, so the check sees the finished
  // instance.
  if (std::string problem = times_too_large_problem(instance); !problem.empty()) return problem;
  out = std::move(instance);
  return {};
}

std::string format_taillard_instance(const FlowshopInstance& instance, std::int32_t seed,
                                     std::int64_t upper_bound, std::int64_t lower_bound,
                                     bool with_due_dates) {
  std::string text = std::string(taillard_header) + "\n";
  // Right-aligns a number in `width` characters but puts at least one blank before it, so
  // neighbours never run together. In width 3, 7 becomes two blanks and the digit, while 100 takes
  // four characters. Width 0 gives exactly one blank.
  const auto field = [&](std::int64_t value, int width) {
    std::string number = std::to_string(value);
    text += std::string(
        static_cast<std::size_t>(std::max<int>(1, width - static_cast<int>(number.size()))), ' ');
    text += number;
  };
  field(instance.job_count, 12);
  field(instance.machine_count, 12);
  field(seed, 12);
  field(upper_bound, 12);
  field(lower_bound, 12);
  text += "\nprocessing times :\n";
  for (std::int32_t k = 0; k < instance.machine_count; ++k) {
    for (std::int32_t j = 0; j < instance.job_count; ++j) {
      field(instance.processing_times[static_cast<std::size_t>(j) * instance.machine_count + k], 3);
    }
    text += '\n';
  }
  // Weights are written inside this section's branch because the reader looks for them just after
  // due dates.
  if (with_due_dates) {
    text += "due dates :\n";
    for (std::int32_t j = 0; j < instance.job_count; ++j) field(instance.due_dates[j], 0);
    text += '\n';
    if (instance.weights_given) {
      text += "weights :\n";
      for (std::int32_t j = 0; j < instance.job_count; ++j) field(instance.weights[j], 0);
      text += '\n';
    }
  }
  return text;
}

std::string format_reldue_instance(const FlowshopInstance& instance) {
  const std::int32_t m = instance.machine_count;
  std::string text = std::to_string(instance.job_count) + " " + std::to_string(m) + "\n";
  for (std::int32_t j = 0; j < instance.job_count; ++j) {
    for (std::int32_t k = 0; k < m; ++k) {
      if (k > 0) text += ' ';
      text += std::to_string(k);
      text += ' ';
      text += std::to_string(instance.processing_times[static_cast<std::size_t>(j) * m + k]);
    }
    text += '\n';
  }
  text += "Reldue\n";
  for (std::int32_t j = 0; j < instance.job_count; ++j) {
    // A job beyond the end of the weights vector gets 1. The layout has a weight column on every
    // job line, so weights are written even when weights_given is false, and reading the text back
    // sets that flag.
    const std::int32_t weight =
        j < static_cast<std::int32_t>(instance.weights.size()) ? instance.weights[j] : 1;
    text += "-1 ";
    text += std::to_string(instance.due_dates[j]);
    text += " -1 ";
    text += std::to_string(weight);
    text += '\n';
  }
  return text;
}

std::string read_reldue_instance(std::string_view text, FlowshopInstance& out) {
  Lines lines(text);
  FlowshopInstance instance;
  if (std::string problem = read_pairs_and_times(lines, instance); !problem.empty()) return problem;
  const InstanceShape shape{instance.job_count, instance.machine_count};
  std::string_view line;
  int number = 0;
  if (!lines.next(line, number)) return "expected the word Reldue (end of file)";
  // The whole normalised line has to match, unlike the Taillard headers, where the opening words
  // are enough; upper and lower case are still equal.
  if (normalised(line) != "reldue") return line_prefix(number) + "expected the word Reldue";
  std::int32_t fields[4] = {};
  for (std::int32_t j = 0; j < shape.jobs; ++j) {
    if (!lines.next(line, number)) {
      return "expected " + std::to_string(shape.jobs) + " lines '-1 due_date -1 weight', found " +
             std::to_string(j) + " (end of file)";
    }
    if (std::string problem = parse_line(line, number, fields, "4 numbers '-1 due_date -1 weight'");
        !problem.empty()) {
      return problem;
    }
    // The first and third columns carry no data, but checking them catches lines whose columns are
    // shifted or belong to another layout.
    if (fields[0] != -1 || fields[2] != -1) {
      return line_prefix(number) + "expected '-1 due_date -1 weight', found " +
             std::to_string(fields[0]) + " and " + std::to_string(fields[2]) + " for the -1s";
    }
    if (std::string problem = weight_problem(fields[3]); !problem.empty()) {
      return line_prefix(number) + problem;
    }
    instance.due_dates[j] = fields[1];
    instance.weights[j] = fields[3];
  }
  if (lines.next(line, number)) {
    return line_prefix(number) + "unexpected text after the " + std::to_string(shape.jobs) +
           " lines of due dates and weights (one instance per file)";
  }
  instance.weights_given = true;
  if (std::string problem = times_too_large_problem(instance); !problem.empty()) return problem;
  out = std::move(instance);
  return {};
}

std::string read_pairs_instance(std::string_view text, std::optional<std::int32_t> due_date_seed,
                                FlowshopInstance& out) {
  // Refused before parsing, since without a seed there is nothing to take the due dates from.
  if (!due_date_seed) return "a due-date seed is needed: the format carries no due dates";
  if (std::string problem = check_seed(*due_date_seed, "due-date seed"); !problem.empty()) {
    return problem;
  }
  Lines lines(text);
  FlowshopInstance instance;
  if (std::string problem = read_pairs_and_times(lines, instance); !problem.empty()) return problem;
  std::string_view line;
  int number = 0;
  if (lines.next(line, number)) {
    return line_prefix(number) + "unexpected text after the " + std::to_string(instance.job_count) +
           " job lines";
  }
  draw_due_dates(*due_date_seed, instance);
  if (std::string problem = times_too_large_problem(instance); !problem.empty()) return problem;
  out = std::move(instance);
  return {};
}

namespace {

// Here the karvo and Reldue layouts refuse a seed, as their readers have no parameter for one; the
// Taillard reader decides for itself, once it knows whether the file has due dates. The return
// behind the switch answers a format value outside the four cases.
std::string read_in_layout(std::string_view text, InstanceFormat format, const InstanceShape& shape,
                           std::optional<std::int32_t> due_date_seed, FlowshopInstance& out) {
  switch (format) {
    case InstanceFormat::karvo:
      if (due_date_seed) return "a due-date seed does not apply: the file carries its due dates";
      return read_karvo_instance(text, shape, out);
    case InstanceFormat::taillard:
      return read_taillard_instance(text, due_date_seed, out);
    case InstanceFormat::pairs:
      return read_pairs_instance(text, due_date_seed, out);
    case InstanceFormat::reldue:
      if (due_date_seed) return "a due-date seed does not apply: the file carries its due dates";
      return read_reldue_instance(text, out);
  }
  return "unknown instance format";
}

// A time below 0 makes no schedule: the first one, at its job and machine, or nothing.
std::string negative_time_problem(const FlowshopInstance& instance) {
  const auto negative =
      std::find_if(instance.processing_times.begin(), instance.processing_times.end(),
                   [](std::int32_t time) { return time < 0; });
  if (negative == instance.processing_times.end()) return {};
  // The index splits back into job and machine by the storage order, counted from 1 for the
  // message: with 3 machines, cell 7 is job 7 / 3 + 1 = 3, machine 7 % 3 + 1 = 2.
  const auto cell = static_cast<std::int32_t>(negative - instance.processing_times.begin());
  return "job " + std::to_string(cell / instance.machine_count + 1) + ", machine " +
         std::to_string(cell % instance.machine_count + 1) + ": processing time " +
         std::to_string(*negative) + " is negative";
}

}  // namespace

std::string read_instance_text(std::string_view text, InstanceFormat format,
                               const InstanceShape& shape,
                               std::optional<std::int32_t> due_date_seed, FlowshopInstance& out) {
  // The layout readers fill this local instance, not `out`, because negative times are looked for
  // after they succeed and a refusal must leave `out` unchanged.
  FlowshopInstance instance;
  if (std::string problem = read_in_layout(text, format, shape, due_date_seed, instance);
      !problem.empty()) {
    return problem;
  }
  if (std::string problem = negative_time_problem(instance); !problem.empty()) return problem;
  out = std::move(instance);
  return {};
}

std::string read_instance_file(const std::string& path, InstanceFormat format,
                               const InstanceShape& shape,
                               std::optional<std::int32_t> due_date_seed, FlowshopInstance& out) {
  // Owns the characters the readers view, so it has to live until read_instance_text returns.
  std::string text;
  if (std::string problem = read_whole_file(path, max_instance_file_bytes, text);
      !problem.empty()) {
    return problem;
  }
  return read_instance_text(text, format, shape, due_date_seed, out);
}

}  // namespace karvo

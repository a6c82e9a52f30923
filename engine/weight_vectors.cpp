#include "engine/weight_vectors.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "core/settings.hpp"

namespace karvo {

namespace {

// At most this many white-space separated fields of a line are looked at.
constexpr int fields_per_line = 4;
// A kept field holds at most this many characters; a number written longer is refused.
constexpr std::size_t longest_field = 4096;
// Fields are shown in messages up to this many characters.
constexpr std::size_t shown_field = 40;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first fields of one line, each kept up to longest_field characters: a field of that
// length is longer than any the reader takes.
struct WeightLine {
  std::vector<std::string> fields;
  bool has_bytes = false;
};

std::string at_line(std::int64_t line_number) {
  return "line " + std::to_string(line_number) + ": ";
}

std::string shown(const std::string& field) {
  return field.size() <= shown_field ? field : field.substr(0, shown_field) + "...";
}

// Reads lines from `bytes`, each through its line feed or the end, keeping only the first
// fields_per_line fields of it, so that a line of any length costs no more memory than that.
class LineSplitter {
 public:
  explicit LineSplitter(std::streambuf& bytes) : bytes_(bytes) { skip_byte_order_mark(); }

  // The next line into `line`; false at the end of the bytes.
  bool next(WeightLine& line) {
    line = WeightLine{};
    bool in_field = false;
    int field_count = 0;
    for (int c = take(); c != eof; c = take()) {
      line.has_bytes = true;
      if (c == '\n') return true;
      if (is_space(c)) {
        in_field = false;
        continue;
      }
      if (!in_field) {
        in_field = true;
        if (++field_count <= fields_per_line) line.fields.emplace_back();
      }
      if (field_count > fields_per_line) continue;
      std::string& field = line.fields.back();
      if (field.size() < longest_field) field += static_cast<char>(c);
    }
    return line.has_bytes;
  }

 private:
  static constexpr int eof = std::char_traits<char>::eof();

  // A UTF-8 byte-order mark, which some editors put at the start of a text file, is not part
  // of the first field. A partial one is text like any other.
  void skip_byte_order_mark() {
    for (const char mark : byte_order_mark) {
      if (bytes_.sgetc() != static_cast<unsigned char>(mark)) break;
      pending_ += static_cast<char>(bytes_.sbumpc());
    }
    if (pending_ == byte_order_mark) pending_.clear();
  }

  int take() {
    if (next_pending_ < pending_.size()) {
      return static_cast<unsigned char>(pending_[next_pending_++]);
    }
    return bytes_.sbumpc();
  }

  std::streambuf& bytes_;
  std::string pending_;
  std::size_t next_pending_ = 0;
};

// The weight a field holds, when the whole field is a number as strtod reads one (and atof,
// its older name): decimal with or without exponent, hexadecimal, inf or nan, with a sign.
std::optional<double> weight_in(const std::string& field) {
  if (field.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(field.c_str(), &end);
  if (end != field.c_str() + field.size()) return std::nullopt;
  return value;
}

// Where the reader's problems go: each is what is wrong, for the file the reader names.
using ProblemSink = std::function<void(const std::string&)>;

// The weights of the first m fields of a sound line; otherwise reports what is wrong with it.
std::optional<WeightVector> vector_in(const WeightLine& line, int m, std::int64_t line_number,
                                      const ProblemSink& report) {
  if (static_cast<int>(line.fields.size()) < m) {
    report(at_line(line_number) + "expected " + std::to_string(m) + " fields, found " +
           std::to_string(line.fields.size()));
    return std::nullopt;
  }
  WeightVector weight{};
  bool sound = true;
  for (int k = 0; k < m; ++k) {
    const std::string& field = line.fields[k];
    const std::optional<double> value =
        field.size() < longest_field ? weight_in(field) : std::nullopt;
    if (!value) {
      report(at_line(line_number) + "weight '" + shown(field) +
             (field.size() < longest_field
                  ? "' is not a number"
                  : "' is longer than " + std::to_string(longest_field - 1) + " characters"));
      sound = false;
      continue;
    }
    weight[k] = *value;
    if (!std::isfinite(weight[k])) {
      report(at_line(line_number) + "weight '" + shown(field) + "' is not a finite number");
    }
  }
  if (!sound) return std::nullopt;
  return weight;
}

// Reads the vectors of m weights in `bytes`, handing each to `store`, and returns how many it
// read; reports every line that gives none and stops at the first line past the population's
// capacity.
int read_weights(std::streambuf& bytes, int m, const ProblemSink& report,
                 const std::function<void(int, const WeightVector&)>& store) {
  LineSplitter lines(bytes);
  int count = 0;
  std::int64_t line_number = 0;
  for (WeightLine line; lines.next(line);) {
    ++line_number;
    if (line.fields.empty()) continue;
    if (count == Population::capacity && static_cast<int>(line.fields.size()) >= m) {
      report("more than " + std::to_string(Population::capacity) +
             " weight vectors, ignored from line " + std::to_string(line_number) + " on");
      break;
    }
    const std::optional<WeightVector> weight = vector_in(line, m, line_number, report);
    if (!weight) continue;
    store(count, *weight);
    ++count;
  }
  return count;
}

int finish_weights(int count, const std::string& read_problem, const ProblemSink& report) {
  if (!read_problem.empty()) {
    report(read_problem);
  } else if (count == 0) {
    report("holds no weight vector");
  }
  return count;
}

// Reads into the population's slots, reporting each problem for the file on standard error.
int read_into(std::streambuf& bytes, const std::string& file_name, Population& population) {
  return read_weights(
      bytes, settings.preset.objective_count,
      [&](const std::string& what) { report_problem(file_name, what); },
      [&](int slot, const WeightVector& weight) {
        Subproblem& subproblem = population[slot];
        subproblem.weight = weight;
        subproblem.current.clear();
      });
}

}  // namespace

int load_weights(const std::string& file_name, Population& population) {
  InputFile file(file_name);
  if (!file.is_open()) {
    std::cout << "failed to open " << file_name << '\n';
    report_problem(file_name, file.open_problem());
    return 0;
  }
  const int count = read_into(file.bytes(), file_name, population);
  return finish_weights(count, file.read_problem(),
                        [&](const std::string& what) { report_problem(file_name, what); });
}

int parse_weights(std::istream& file, const std::string& file_name, Population& population) {
  const int count = file.rdbuf() != nullptr ? read_into(*file.rdbuf(), file_name, population) : 0;
  return finish_weights(count, file.bad() ? "cannot read: the stream failed" : "",
                        [&](const std::string& what) { report_problem(file_name, what); });
}

std::string generated_weights_text(int count) {
  std::string text;
  char line[64];
  for (int i = 0; i < count; ++i) {
    const double x = static_cast<double>(i) / (count - 1);
    std::snprintf(line, sizeof line, "%.6f %.6f\n", x, 1.0 - x);
    text += line;
  }
  return text;
}

WeightsCount count_weight_vectors(std::string_view text, int objective_count) {
  WeightsCount counted;
  const ProblemSink collect = [&](const std::string& what) { counted.problems.push_back(what); };
  std::stringbuf bytes{std::string(text)};
  counted.vectors = finish_weights(
      read_weights(bytes, objective_count, collect, [](int, const WeightVector&) {}), "", collect);
  return counted;
}

void assign_fun_types(Population& population) {
  for (int i = 0; i < settings.subproblem_count; ++i) {
    Subproblem& subproblem = population[i];
    subproblem.fun_type = settings.Fun_type;
    for (int k = 0; k < settings.preset.objective_count; ++k) {
      if (subproblem.weight[k] == 1.0) subproblem.fun_type = ScalarizingType::weighted_sum;
    }
  }
}

double euclidean_norm(const WeightVector& v) {
  double sum = 0.0;
  for (int k = 0; k < settings.preset.objective_count; ++k) sum = v[k] * v[k] + sum;
  return std::sqrt(sum);
}

double weight_distance(const WeightVector& a, const WeightVector& b) {
  WeightVector difference{};
  for (int k = 0; k < settings.preset.objective_count; ++k) difference[k] = a[k] - b[k];
  return euclidean_norm(difference);
}

}  // namespace karvo

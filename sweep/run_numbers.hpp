#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvo {

// The run numbers first to last.
struct RunRange {
  int first = 0;
  int last = 0;

  friend bool operator==(const RunRange&, const RunRange&) = default;
};

// Run numbers as increasing ranges that neither overlap nor touch: any selection of a plan's runs
// in a few bytes per gap.
using RunRanges = std::vector<RunRange>;

// Adds `number`, larger than every number of `ranges`.
void append_run(RunRanges& ranges, int number);

// How many numbers the ranges hold.
std::int64_t run_total(const RunRanges& ranges);

// The numbers of ranges one by one, in increasing order.
class NumberCursor {
 public:
  explicit NumberCursor(const RunRanges& ranges) : ranges_(ranges) {}

  // The next number, or 0 after the last.
  int next();

 private:
  const RunRanges& ranges_;
  std::size_t range_ = 0;
  int offset_ = 0;
};

// "3-9,12" as the ranges of the numbers it names, each within 1..total; empty after setting
// `problem` when the text is not such a list.
RunRanges parse_run_numbers(const std::string& text, int total, std::string& problem);

// The numbers as a short text: "1-3,7,9-10".
std::string run_number_ranges(const RunRanges& ranges);

}  // namespace karvo

/*
 * Converts run selections between their text form and sorted ranges, and builds or walks such
 * ranges one number at a time. Neighbouring ranges keep at least one missing number between them,
 * which lets append_run look at the last range alone. Parsing refuses numbers below 1, so 0 stays
 * free as the cursor's end mark.
 */
#include "sweep/run_numbers.hpp"

#include <algorithm>
#include <charconv>

namespace karvo {

// Appending 4 to 1-3 stretches that range to 1-4; appending 6 instead opens 6-6.
void append_run(RunRanges& ranges, int number) {
  if (!ranges.empty() && ranges.back().last + 1 == number) {
    ranges.back().last = number;
  } else {
    ranges.push_back({number, number});
  }
}

std::int64_t run_total(const RunRanges& ranges) {
  std::int64_t total = 0;
  for (const RunRange& range : ranges) total += range.last - range.first + 1;
  return total;
}

int NumberCursor::next() {
  if (range_ == ranges_.size()) return 0;
  const int number = ranges_[range_].first + offset_;
  if (number == ranges_[range_].last) {
    ++range_;
    offset_ = 0;
  } else {
    ++offset_;
  }
  return number;
}

RunRanges parse_run_numbers(const std::string& text, int total, std::string& problem) {
  RunRanges items;
  std::size_t start = 0;
  // The bound is inclusive so that an empty item is seen and refused: after "3," start is 2, the
  // text's size, and the item there is empty. The last item moves start past the size, which ends
  // the loop.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    int first = 0;
    int last = 0;
    const auto number = [](const std::string& digits, int& value) {
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), value);
      return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    };
    const bool parsed = dash == std::string::npos ? number(item, first) && number(item, last)
                                                  : number(item.substr(0, dash), first) &&
                                                        number(item.substr(dash + 1), last);
    if (!parsed || first < 1 || last < first || last > total) {
      problem =
          "--runs: '" + item + "' is not a run number or range within 1-" + std::to_string(total);
      return {};
    }
    items.push_back({first, last});
    start = comma + 1;
  }
  std::sort(items.begin(), items.end(),
            [](const RunRange& a, const RunRange& b) { return a.first < b.first; });
  RunRanges ranges;
  for (const RunRange& item : items) {
    // Sorted by first number, an item can only overlap or touch the last range: 5-8,1-4 becomes
    // 1-8. The maximum keeps 1-9 whole when 2-3 follows.
    if (!ranges.empty() && item.first <= ranges.back().last + 1) {
      ranges.back().last = std::max(ranges.back().last, item.last);
    } else {
      ranges.push_back(item);
    }
  }
  return ranges;
}

std::string run_number_ranges(const RunRanges& ranges) {
  std::string text;
  for (const RunRange& range : ranges) {
    if (!text.empty()) text += ',';
    text += std::to_string(range.first);
    if (range.last > range.first) text += '-' + std::to_string(range.last);
  }
  return text;
}

}  // namespace karvo

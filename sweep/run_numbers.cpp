/*
 * Converts between run numbers and the comma-separated text that names them. Parsing sorts the
 * numbers and drops duplicates, and the writer relies on such an increasing list to find its
 * ranges.
 */
#include "sweep/run_numbers.hpp"

#include <algorithm>
#include <charconv>

namespace karvo {

std::vector<int> parse_run_numbers(const std::string& text, int total, std::string& problem) {
  std::vector<int> numbers;
  std::size_t start = 0;
  // The <= lets an empty last item be seen: "3," leaves start at 2, the text's size, and the empty
  // item is refused, as is an empty text.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    int first = 0;
    int last = 0;
    const auto number = [](const std::string& digits, int& value) {
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // from_chars has to read to the end, so "3x", "3 " and a number too large for int all fail.
      return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    };
    const bool parsed = dash == std::string::npos ? number(item, first) && number(item, last)
                                                  : number(item.substr(0, dash), first) &&
                                                        number(item.substr(dash + 1), last);
    // Checked before the range is expanded, so "1-999999999" adds no numbers when total is
    // smaller.
    if (!parsed || first < 1 || last < first || last > total) {
      problem =
          "--runs: '" + item + "' is not a run number or range within 1-" + std::to_string(total);
      return {};
    }
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    start = comma + 1;
  }
  // "5,1-3,2" becomes 1, 2, 3, 5.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::string run_number_ranges(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ',';
    text += std::to_string(numbers[i]);
    if (j > i) {
      text += '-';
      text += std::to_string(numbers[j]);
    }
    i = j + 1;
  }
  return text;
}

}  // namespace karvo

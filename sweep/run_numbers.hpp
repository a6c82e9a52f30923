#pragma once

#include <string>
#include <vector>

namespace karvo {

// "3-9,12" as the increasing list of numbers it names, each within 1..total; empty after
// setting `problem` when the text is not such a list.
std::vector<int> parse_run_numbers(const std::string& text, int total, std::string& problem);

// The numbers as a short text: "1-3,7,9-10".
std::string run_number_ranges(const std::vector<int>& numbers);

}  // namespace karvo

#include "core/diagnostics.hpp"

#include <iostream>

namespace karvo {

Diagnostics diagnostics;

std::string printable(std::string_view text) {
  static constexpr char hex_digits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      shown += "\\x";
      shown += hex_digits[byte >> 4];
      shown += hex_digits[byte & 0xf];
    }
  }
  return shown;
}

void report_problem(std::string_view file, std::string_view what) {
  std::cerr << printable(file) << ": " << printable(what) << std::endl;
  ++diagnostics.problem_count;
}

}  // namespace karvo

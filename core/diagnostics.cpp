#include "core/diagnostics.hpp"

#include <iostream>

namespace karvo {

ProcessWide<Diagnostics> diagnostics;

namespace {

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of a printable character beyond ASCII at the
// start of `text`, or 0. The C1 controls (U+0080 to U+009F), overlong forms and surrogates are
// not printable.
std::size_t printable_sequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    if (lead == 0xC2) low = 0xA0;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation(byte(i))) return 0;
  }
  return length;
}

}  // namespace

std::string printable(std::string_view text) {
  static constexpr char hex_digits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::size_t length = byte >= 0x20 && byte < 0x7f ? 1 : printable_sequence(text);
    if (length > 0) {
      shown.append(text.substr(0, length));
    } else {
      length = 1;
      shown += "\\x";
      shown += hex_digits[byte >> 4];
      shown += hex_digits[byte & 0xf];
    }
    text.remove_prefix(length);
  }
  return shown;
}

void report_problem(std::string_view file, std::string_view what) {
  std::cerr << printable(file) << ": " << printable(what) << std::endl;
  ++diagnostics.problem_count;
}

void report_problem_line(std::string_view line) {
  std::cerr << printable(line) << std::endl;
  ++diagnostics.problem_count;
}

}  // namespace karvo

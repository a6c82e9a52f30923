#pragma once

#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

// The pieces the line formats of a results folder are read with: fields cut at a separator,
// decimal numbers that must fill their field, and a line consumed from its start.

namespace karvo {

// The fields of `line` between the separators, empty ones included ("a,,b" gives three).
std::vector<std::string_view> split(std::string_view line, char separator);

// Reads `text` as one decimal number; false unless the number fills it.
template <typename Number>
bool parse_whole(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// Reads a decimal integer at the start of `text` and drops it from `text`.
template <typename Integer>
bool take_integer(std::string_view& text, Integer& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// Drops `expected` from the start of `text`; false when `text` does not start with it.
bool take_text(std::string_view& text, std::string_view expected);

}  // namespace karvo

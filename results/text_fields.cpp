/*
 * Cuts and consumes string views without copying text: the pieces point into the caller's
 * characters, which must outlive them, and an empty line splits into one empty field.
 */
#include "results/text_fields.hpp"

namespace karvo {

std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t end = line.find(separator);
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}

bool take_text(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

}  // namespace karvo

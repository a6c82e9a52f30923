#include "core/wrapped_text.hpp"

#include <sstream>

namespace karvo {

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

std::vector<std::string> wrapped_lines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream paragraphs{std::string(text)};
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    const std::string indent(paragraph.find_first_not_of(' ') == std::string::npos
                                 ? 0
                                 : paragraph.find_first_not_of(' '),
                             ' ');
    std::istringstream words(paragraph);
    std::string line;
    for (std::string word; words >> word;) {
      if (!line.empty() && display_width(line) + 1 + display_width(word) > width) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? indent : " ") + word;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string wrapped_text(std::string_view text, std::size_t width) {
  std::string out;
  for (const std::string& line : wrapped_lines(text, width)) out += line + '\n';
  return out;
}

}  // namespace karvo

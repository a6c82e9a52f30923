/*
 * Breaks text into lines by display width and sets help entries in two columns. wrapped_lines does
 * the breaking for the other functions, which add the line ends and the padding.
 */
#include "core/wrapped_text.hpp"

#include <algorithm>
#include <sstream>

namespace karvo {

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  // UTF-8 continuation bytes (10xxxxxx) add nothing, so a two-byte character counts as 1.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

std::vector<std::string> wrapped_lines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream paragraphs{std::string(text)};
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    // A line of spaces alone gets no indent and comes out empty.
    const std::string indent(paragraph.find_first_not_of(' ') == std::string::npos
                                 ? 0
                                 : paragraph.find_first_not_of(' '),
                             ' ');
    std::istringstream words(paragraph);
    std::string line;
    for (std::string word; words >> word;) {
      // The indent is already part of line, so it counts towards the width. Words are read by
      // whitespace, so a run of spaces inside a line becomes one.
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

std::string help_entry(std::string_view name, std::string_view meaning, std::size_t column,
                       std::size_t width) {
  // A name too long for the line ("--list Excludes: ...") goes on over lines of its own, four
  // columns further in.
  const std::size_t indent = std::min(name.find_first_not_of(' '), name.size());
  std::vector<std::string> name_lines = wrapped_lines(name, width);
  if (name_lines.size() > 1) {
    const std::string first = name_lines.front();
    // The subtraction is unsigned: width must be at least indent + 4, as it must be at least
    // column for the meaning below.
    const std::vector<std::string> rest =
        wrapped_lines(name.substr(first.size()), width - indent - 4);
    name_lines = {first};
    for (const std::string& line : rest) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start != std::string::npos)
        name_lines.push_back(std::string(indent + 4, ' ') + line.substr(start));
    }
  }
  std::string out;
  for (std::size_t l = 0; l < name_lines.size(); ++l) out += (l > 0 ? "\n" : "") + name_lines[l];
  const std::vector<std::string> lines = wrapped_lines(meaning, width - column);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // Without a line end yet, rfind gives npos and npos + 1 wraps to 0, so the whole text is
    // measured.
    const std::size_t at = display_width(out.substr(out.rfind('\n') + 1));
    // At least two spaces part name and meaning: with column 20, a name 18 wide shares its line,
    // one 19 wide does not.
    if (l > 0 || name_lines.size() > 1 || at + 2 > column) {
      // Later lines already follow the line end added at the bottom of the loop; only the first
      // has to leave the name's line.
      if (l == 0) out += '\n';
      out.append(column, ' ');
    } else {
      out.append(column - at, ' ');
    }
    out += lines[l];
    out += '\n';
  }
  return out;
}

}  // namespace karvo

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// The display width of `text`: its UTF-8 characters.
std::size_t display_width(std::string_view text);

// `text` in lines of at most `width` columns, broken at spaces (a word longer than that alone on
// its line); each line end of `text` starts a new line, and a line's leading spaces are kept on
// each of its lines.
std::vector<std::string> wrapped_lines(std::string_view text, std::size_t width);

// The same as one text, each line ended.
std::string wrapped_text(std::string_view text, std::size_t width);

// An entry of a program's --help: `name` ("  --runs TEXT"), then `meaning` in lines from
// column `column` to `width`, its first on the name's line when there is room.
std::string help_entry(std::string_view name, std::string_view meaning, std::size_t column,
                       std::size_t width);

}  // namespace karvo

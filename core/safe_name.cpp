/*
 * Checks names and paths against one set of allowed characters; both public checks share a helper
 * and differ in the length they allow.
 */
#include "core/safe_name.hpp"

#include <algorithm>

namespace karvo {

namespace {

bool is_safe_name_of_at_most(std::string_view name, std::size_t longest) {
  return !name.empty() && name.size() <= longest && name != "." && name != ".." &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
         });
}

}  // namespace

bool is_safe_name(std::string_view name) {
  return is_safe_name_of_at_most(name, 64);
}

bool is_safe_relative_path(std::string_view path) {
  while (true) {
    const std::size_t slash = path.find('/');
    // An empty part fails too, so a leading, trailing or doubled '/' is refused: "a//b" gives "a",
    // then "".
    if (!is_safe_name_of_at_most(path.substr(0, slash), 255)) return false;
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

}  // namespace karvo

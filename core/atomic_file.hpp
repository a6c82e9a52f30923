#pragma once

#include <string>
#include <string_view>

namespace karvo {

// Writes `contents` to a temporary file beside `path` and renames it to `path`, so that a file
// under its final name is always whole: an earlier file of that name stays until the new one is
// complete, and on any failure the temporary file is removed. Returns an empty string, or the
// reason it failed ("cannot write: <reason>").
std::string write_file_atomically(const std::string& path, std::string_view contents);

}  // namespace karvo

#pragma once

#include <filesystem>
#include <string_view>

namespace karvo {

// Writes `text` to a temporary name beside `path` and renames it to `path`, so that `path` is
// either absent, its former self, or complete. A failure is reported on standard error (naming
// `path`) and counted in diagnostics; returns whether the file was written.
bool write_file_atomically(const std::filesystem::path& path, std::string_view text);

// The temporary name write_file_atomically uses for `path` (also for files other programs write).
std::filesystem::path temporary_name(const std::filesystem::path& path);

}  // namespace karvo

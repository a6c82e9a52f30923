#pragma once

#include <filesystem>
#include <string_view>

namespace karvo {

// Writes one of the report's files through core's write_file_atomically; a failure is reported
// on standard error (naming `path`) and counted in diagnostics. Returns whether it was written.
bool write_report_file(const std::filesystem::path& path, std::string_view text);

// The temporary name under which gnuplot draws a picture that is renamed to `path` once drawn.
std::filesystem::path temporary_name(const std::filesystem::path& path);

}  // namespace karvo

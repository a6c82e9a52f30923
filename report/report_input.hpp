#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace karvo {

// Files larger than this (a front of some ten million points) are left unread.
inline constexpr std::int64_t max_report_input_bytes = std::int64_t{256} << 20;

// The whole of a file the report reads (a front, a manifest, a plan, snapshots), or none after
// reporting in one line why it could not be read. The file is opened without blocking: a FIFO,
// a device or a directory is refused at once, and a file larger than max_report_input_bytes is
// left unread.
std::optional<std::string> read_report_input(const std::filesystem::path& path);

}  // namespace karvo

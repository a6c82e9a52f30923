#pragma once

#include <span>
#include <string_view>

namespace karvo {

// karvo_report on an experiment's working directory (--dir): the table of its fronts and their
// plots. Returns the exit status (0, 1 when a file was missing or malformed or a plot failed,
// 2 for bad usage).
int experiment_report_main(std::span<const std::string_view> arguments);

}  // namespace karvo

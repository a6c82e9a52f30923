#pragma once

#include <span>
#include <string_view>

namespace karvo {

// karvo_report on results folders: reads the options, makes the whole study report and
// returns the exit status (0, 1 when an input was missing or malformed, 2 for bad usage).
int study_report_main(std::span<const std::string_view> arguments);

}  // namespace karvo

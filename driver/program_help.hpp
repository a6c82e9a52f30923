#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/experiment_preset.hpp"

namespace karvo {

// Whether the command line asks for the help text: one of the arguments (after the program's
// name) is "--help" or "-h". The programs read no other argument.
bool asks_for_help(std::span<const char* const> arguments);

// The text `--help` prints: what the program does with `preset`, and every file its runs read
// and write relative to the working directory, named as the runs name them.
std::string program_help(std::string_view program_name, const ExperimentPreset& preset);

}  // namespace karvo

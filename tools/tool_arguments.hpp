// The command line of a tool, read by CLI11 as every tool reads it.
#pragma once

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

#include "core/diagnostics.hpp"
#include "core/process_output.hpp"

namespace karvo {

// Parses the arguments into the options of `app`. Returns the tool's exit status when it ends
// here: 0 after printing the help for --help (1 when standard output failed), 2 after one line
// on standard error naming the tool and what is wrong; nothing when the tool goes on.
inline std::optional<int> parse_tool_arguments(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return check_standard_output() ? 0 : 1;
  } catch (const CLI::ParseError& error) {
    std::cerr << app.get_name() << ": " << printable(error.what()) << " (see --help)" << std::endl;
    return 2;
  }
  return std::nullopt;
}

}  // namespace karvo

// karvo_report: the report of an experiment's fronts (--dir), or of whole studies (results
// folders of karvo_sweep); programs/report_modes.hpp declares the two modes.
#include <exception>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "core/diagnostics.hpp"
#include "core/process_output.hpp"
#include "programs/report_modes.hpp"

int main(int argc, char** argv) {
  karvo::prepare_process_output();
  try {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return karvo::karvo_report_main(arguments);
  } catch (const std::bad_alloc&) {
    std::cerr << "karvo_report: out of memory: the report stopped" << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "karvo_report: " << karvo::printable(error.what()) << ": the report stopped"
              << std::endl;
  }
  return 1;
}

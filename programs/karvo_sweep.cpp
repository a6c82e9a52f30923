// karvo_sweep: carries out an experiment plan read from a TOML file.
#include <iostream>
#include <new>

#include "core/process_output.hpp"
#include "sweep/sweep_command.hpp"

int main(int argc, char** argv) {
  karvo::prepare_process_output();
  try {
    return karvo::karvo_sweep_main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "out of memory: the experiment stopped" << std::endl;
    return 1;
  }
}

/*
 * Formats input paths without touching the disk: 2 objectives and population 150 give
 * weights/2d150.dat.
 */
#include "core/file_names.hpp"

namespace karvo {

// The 20 machines are literal text here, so a change to legacy_machine_count must be repeated.
std::string instance_file_name(int n) {
  return "instances/" + std::to_string(n) + "job20machine_instance.dat";
}

std::string weights_file_name(int objective_count, int population_size) {
  return "weights/" + std::to_string(objective_count) + "d" + std::to_string(population_size) +
         ".dat";
}

}  // namespace karvo

#pragma once

#include <string>

// The names of the files the two programs read, relative to the working directory.

namespace karvo {

// The instances named by instance_file_name have this many machines.
inline constexpr int legacy_machine_count = 20;

// File name of the instance with n jobs.
std::string instance_file_name(int n);

// "weights/<objectives>d<population size>.dat"
std::string weights_file_name(int objective_count, int population_size);

}  // namespace karvo

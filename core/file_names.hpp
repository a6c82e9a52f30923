#pragma once

#include <string>

// The names of the files a run reads and writes, relative to the working directory.

namespace karvo {

// The instances named by instance_file_name have this many machines.
inline constexpr int legacy_machine_count = 20;

// File name of the instance with n jobs.
std::string instance_file_name(int n);

// "weights/<objectives>d<population size>.dat"
std::string weights_file_name(int objective_count, int population_size);

// "ParetoFront/flowshop_KARVO_F<fun_type>_<jobs>_<replication>.dat"
std::string front_file_name(int fun_type, int job_count, int replication);

// "TimeLOG/KARVO_F<fun_type>_<jobs><objectives>_LOG.dat": job count and objective count run
// together.
std::string time_log_name(int fun_type, int job_count, int objective_count);

}  // namespace karvo

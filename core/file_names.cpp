#include "core/file_names.hpp"

namespace karvo {

std::string instance_file_name(int n) {
  return "instances/" + std::to_string(n) + "job20machine_instance.dat";
}

std::string weights_file_name(int objective_count, int population_size) {
  return "weights/" + std::to_string(objective_count) + "d" + std::to_string(population_size) +
         ".dat";
}

std::string front_file_name(int fun_type, int job_count, int replication) {
  return "ParetoFront/flowshop_KARVO_F" + std::to_string(fun_type) + "_" +
         std::to_string(job_count) + "_" + std::to_string(replication) + ".dat";
}

std::string time_log_name(int fun_type, int job_count, int objective_count) {
  return "TimeLOG/KARVO_F" + std::to_string(fun_type) + "_" + std::to_string(job_count) +
         std::to_string(objective_count) + "_LOG.dat";
}

}  // namespace karvo

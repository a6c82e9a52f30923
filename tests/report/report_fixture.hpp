#pragma once

#include <string>

#include "tests/support/scratch_directory.hpp"

namespace karvo {

// A small experiment directory: fronts of 2 and 3 jobs, and the 2-job instance only. Job 0 takes
// 1 on each of the 20 machines and job 1 takes 2, so the longest job, 40, is the lower bound (a
// machine gives k + 3 + (19 - k) = 22).
inline void write_small_experiment(const TemporaryDirectory& dir) {
  std::string instance;
  for (int job = 1; job <= 2; ++job) {
    for (int machine = 0; machine < 20; ++machine) instance += std::to_string(job) + " ";
    instance += "\n";
  }
  instance += "10 20\n";
  dir.write("instances/2job20machine_instance.dat", instance);
  dir.write("ParetoFront/flowshop_KARVO_F3_2_1.dat", "50\t0\t\n45\t10\t\n");
  dir.write("ParetoFront/flowshop_KARVO_F3_2_10.dat", "44\t20\t\n60\t0\t\n");
  dir.write("ParetoFront/flowshop_KARVO_F1_2_2.dat", "");
  dir.write("ParetoFront/flowshop_KARVO_F3_3_1.dat", "100\t5\t\n");
  dir.write("ParetoFront/notes.txt", "not a front\n");
}

}  // namespace karvo

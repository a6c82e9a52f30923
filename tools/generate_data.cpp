// Writes the benchmark data the experiment runs on:
//   <dir>/instances/<n>job20machine_instance.dat for n = 20, 40, 60, 80;
//   <dir>/weights/2d150.dat and <dir>/weights/2d200.dat.
//
// Processing times come from Taillard's 1993 generator (the 20-job instance is his ta021);
// due dates continue the same random stream with d_j = trunc(P_j * (1 + 3r)), P_j the job's
// total processing time and r uniform in (0, 1). Usage: generate_data [directory], default ".".
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/weight_vectors.hpp"
#include "problem/instance_formats.hpp"
#include "problem/taillard_generator.hpp"

namespace {

constexpr int machines = 20;

struct InstancePlan {
  int jobs;
  std::int32_t time_seed;
};

constexpr InstancePlan instance_plans[] = {
    {20, 479340445}, {40, 268827376}, {60, 1958948863}, {80, 918272953}};

bool write_instance(const std::string& dir, const InstancePlan& plan) {
  const karvo::FlowshopInstance instance =
      karvo::generate_taillard_instance(plan.jobs, machines, plan.time_seed);
  const std::string name =
      dir + "/instances/" + std::to_string(plan.jobs) + "job20machine_instance.dat";
  std::ofstream out(name, std::ios::binary);
  out << karvo::format_karvo_instance(instance);
  out.close();
  if (!out) std::cerr << name << ": cannot write" << std::endl;
  return static_cast<bool>(out);
}

// The generated weights of a population of `count`, as a plan's generated weights are.
bool write_weights(const std::string& dir, int count) {
  const std::string name = dir + "/weights/2d" + std::to_string(count) + ".dat";
  std::ofstream out(name, std::ios::binary);
  out << karvo::generated_weights_text(count);
  out.close();
  if (!out) std::cerr << name << ": cannot write" << std::endl;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  bool written = true;
  for (const InstancePlan& plan : instance_plans) written &= write_instance(dir, plan);
  written &= write_weights(dir, 150);
  written &= write_weights(dir, 200);
  return written ? 0 : 1;
}

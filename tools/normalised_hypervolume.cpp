// Prints the hypervolume of one front file as the study report computes it: each objective mapped
// to (value - ideal) / (nadir - ideal) (only shifted where ideal and nadir coincide), the area
// dominated below the reference point (R, R) in those units, with 12 significant digits. The
// tuning's target runner takes its cost from it.
//   build/release/tools/normalised_hypervolume FRONT IDEAL_MAKESPAN IDEAL_TARDINESS
//       NADIR_MAKESPAN NADIR_TARDINESS [--reference R]
// Exit status: 0 with the number printed, 1 when the front cannot be read, 2 for bad usage.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "core/process_output.hpp"
#include "results/front_file.hpp"
#include "study/quality_indicators.hpp"
#include "tool_arguments.hpp"

using namespace karvo;

int main(int argc, char** argv) {
  prepare_process_output();
  CLI::App app{"The hypervolume of a front file, normalised by the given ideal and nadir points",
               "normalised_hypervolume"};
  std::string front_file;
  NormalisationBounds bounds;
  double reference = 1.1;
  app.add_option("FRONT", front_file, "a front file of karvo_sweep")->required();
  app.add_option("IDEAL_MAKESPAN", bounds.ideal.x)->required();
  app.add_option("IDEAL_TARDINESS", bounds.ideal.y)->required();
  app.add_option("NADIR_MAKESPAN", bounds.nadir.x)->required();
  app.add_option("NADIR_TARDINESS", bounds.nadir.y)->required();
  app.add_option("--reference", reference,
                 "the reference point in normalised units, both "
                 "objectives")
      ->capture_default_str();
  if (const std::optional<int> status = parse_tool_arguments(app, argc, argv)) return *status;
  for (const double value :
       {bounds.ideal.x, bounds.ideal.y, bounds.nadir.x, bounds.nadir.y, reference}) {
    if (!std::isfinite(value)) {
      std::cerr << "normalised_hypervolume: the bounds and the reference must be finite numbers"
                << std::endl;
      return 2;
    }
  }
  const std::optional<std::string> text = read_file_or_report(front_file);
  if (!text) return 1;
  std::vector<FrontPoint> points;
  if (const std::string problem = parse_front(*text, points); !problem.empty()) {
    report_problem(front_file, problem);
    return 1;
  }
  std::printf("%.12g\n", hypervolume(normalise(points, bounds), {reference, reference}));
  return check_standard_output() ? 0 : 1;
}

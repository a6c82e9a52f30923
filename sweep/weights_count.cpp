/*
 * Counts the weight vectors by running the real weights reader on a scratch population, then puts
 * back the global settings, diagnostics and std::cerr buffer that the reading used.
 */
#include "sweep/weights_count.hpp"

#include <iostream>
#include <memory>
#include <sstream>

#include "core/diagnostics.hpp"
#include "core/settings.hpp"
#include "engine/weight_vectors.hpp"
#include "records/population.hpp"

namespace karvo {

int count_weight_vectors(const std::string& text, int objective_count) {
  const Settings saved_settings = settings;
  const Diagnostics saved_diagnostics = diagnostics;
  std::ostringstream held_back;
  std::streambuf* const saved_error = std::cerr.rdbuf(held_back.rdbuf());
  settings.preset.objective_count = objective_count;
  int count = 0;
  {
    Population scratch;
    std::istringstream lines(text);
    count = parse_weights(lines, "weights", scratch);
  }
  // Has to happen before held_back is destroyed, or std::cerr would keep a dangling buffer.
  std::cerr.rdbuf(saved_error);
  diagnostics = saved_diagnostics;
  settings = saved_settings;
  return count;
}

}  // namespace karvo

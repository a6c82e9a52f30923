#include "core/diagnostics.hpp"

#include <iostream>

namespace karvo {

Diagnostics diagnostics;

void report_problem(std::string_view file, std::string_view what) {
  std::cerr << file << ": " << what << std::endl;
  ++diagnostics.problem_count;
}

}  // namespace karvo

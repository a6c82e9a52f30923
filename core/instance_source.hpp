#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/variants.hpp"

namespace karvo {

// Where an instance comes from: a built-in Taillard instance, or a file in one of the layouts.
struct InstanceSource {
  std::string taillard;  // "ta021" (a plan may give a range, "ta021-ta030"); empty for a file
  std::string file;      // relative to the working directory
  InstanceFormat format = InstanceFormat::karvo;
  std::optional<std::int64_t> jobs;      // needed by the karvo layout
  std::optional<std::int64_t> machines;  // needed by the karvo layout
  std::optional<std::int64_t> due_date_seed;
};

}  // namespace karvo

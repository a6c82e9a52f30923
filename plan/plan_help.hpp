#pragma once

#include <string>

// The plan format explained from the plan keys' rows: for karvo_sweep --help and for
// docs/plans.md.

namespace karvo {

// Every key with its default, the values it takes and its meaning, grouped by table.
std::string plan_keys_help();

// docs/plans.md: one table per plan table, a row per key.
std::string plan_keys_markdown();

}  // namespace karvo

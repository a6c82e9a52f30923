#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/experiment_preset.hpp"
#include "study/quality_indicators.hpp"

// bounds.csv read back (--bounds FILE): the normalisation bounds an earlier report wrote, so that
// several reports measure their fronts in the same units. The columns instance and the ideal and
// nadir of each objective, named by its short name (ideal_makespan, ideal_tardiness,
// nadir_makespan and nadir_tardiness for the default pair), are read by name; the others are
// passed over.

namespace karvo {

// Reads `text` into `bounds` by instance. A row whose four values are all NA (an instance that
// had no point) gives no bounds. Returns an empty string, or "line <k>: <what is wrong>": a
// missing column, a value that is neither a finite number nor NA, a nadir below its ideal, an
// instance named twice, anything parse_csv_table refuses.
std::string parse_bounds_file(std::string_view text,
                              std::map<std::string, NormalisationBounds>& bounds,
                              const ObjectivePair& objectives = default_objectives);

// The four value columns, as bounds.csv writes them: "ideal_makespan,ideal_tardiness,...".
std::string bounds_value_columns(const ObjectivePair& objectives);

}  // namespace karvo

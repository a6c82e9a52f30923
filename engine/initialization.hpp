#pragma once

#include <optional>
#include <string>

#include "archive/nondominated_archive.hpp"
#include "records/population.hpp"

namespace karvo {

// Reads the run's weight vectors, assigns the scalarizing types and builds the neighbourhoods,
// then gives every subproblem, in index order, a random schedule: evaluated, stored as its
// current, then offered to the reference point and the archive, one evaluation each. With
// initialization = neh the two end subproblems are seeded by constructions instead, and the
// initialization ends when the budget does (see initialization.cpp). Sets subproblem_count. A run
// with fewer vectors than neighbourhood_size + 1 is reported and uses the smaller neighbourhoods it
// can fill.
void initialize_population(Population& population, NondominatedArchive& archive);

// The same with the weight vectors of `file_name`, or of `weights_text` when it is set (the
// file is then only named in the messages).
void initialize_population(Population& population, NondominatedArchive& archive,
                           const std::string& file_name,
                           const std::optional<std::string>& weights_text);

}  // namespace karvo

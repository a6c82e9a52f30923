#pragma once

#include "archive/nondominated_archive.hpp"
#include "records/population.hpp"

namespace karvo {

// Reads the run's weight vectors, assigns the scalarizing types and builds the neighbourhoods,
// then gives every subproblem, in index order, a random schedule: evaluated, stored as its
// current, then offered to the reference point and the archive, one evaluation each. Sets
// subproblem_count. A run with fewer vectors than neighbourhood_size + 1 is reported and uses
// the smaller neighbourhoods it can fill.
void initialize_population(Population& population, NondominatedArchive& archive);

}  // namespace karvo

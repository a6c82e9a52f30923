#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "archive/nondominated_archive.hpp"

namespace karvo {

// The Pareto local search on its own (kind = "pareto-local-search"), on the run prepared by
// start_run: every sequence of `starts` (the jobs numbered from 0, each a permutation of the
// instance's jobs), in order, evaluated and offered to the reference point and the archive, one
// evaluation each, while the budget lasts; then the Pareto local search of the archive over
// insertion moves (pareto_local_search) until the budget is spent or every member has been
// explored, a Pareto local optimum. Returns the number of members explored.
int run_start_set_search(std::span<const std::vector<std::int32_t>> starts,
                         NondominatedArchive& archive);

}  // namespace karvo

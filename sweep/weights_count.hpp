#pragma once

#include <string>

namespace karvo {

// The number of subproblems a run gets from the weights `text` with `objective_count`
// objectives: what the weights reader stores, found by running it with its messages held back
// (a run reports them itself). The random draws of a run depend on this count.
int count_weight_vectors(const std::string& text, int objective_count);

}  // namespace karvo

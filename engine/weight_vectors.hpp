#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "records/population.hpp"
#include "records/subproblem.hpp"

namespace karvo {

// Reads one weight vector per line of `file_name` into slots 0, 1, ... of the population and
// returns how many were stored. Fields are split on white space; each field used must be wholly
// a number as strtod reads one (exponents, hexadecimal, inf and nan, a sign), and fields beyond
// the objective count are ignored. A UTF-8 byte-order mark at the start is skipped. A blank line
// stores nothing; a line with too few fields or a field that is not a number (it gives no
// subproblem), a non-finite value (kept), more than 1000 vectors (reading stops there), a read
// error (the vectors before it are kept) or a file without any vector is reported on standard
// error in one line. The file is opened without blocking and read in bounded pieces, so a line
// of any length costs at most four fields of 4096 bytes. A file that cannot be opened or is not
// a regular file prints "failed to open <name>" on standard output, is reported on standard
// error as "<name>: cannot open: <reason>", and gives 0.
int load_weights(const std::string& file_name, Population& population);

// The reading part of load_weights, from a stream already open (read through its buffer);
// `file_name` names the file in the messages.
int parse_weights(std::istream& file, const std::string& file_name, Population& population);

// The number of subproblems a run gets from the weights `text` with `objective_count`
// objectives, and the problems the run will report of the text, in its order: what the weights
// reader stores and says, without reporting anything. The random draws of a run depend on this
// count.
struct WeightsCount {
  int vectors = 0;
  std::vector<std::string> problems;  // each what is wrong, without the file's name
};
WeightsCount count_weight_vectors(std::string_view text, int objective_count);

// The weight vectors of a generated population of two objectives, `count` of at least 2: line i
// holds i/(N-1) and 1 - i/(N-1), printed with %.6f, as the shipped files hold them.
std::string generated_weights_text(int count);

// Gives subproblem i the weighted sum (type 2) when one of its weights is exactly 1.0, and
// the configured Fun_type otherwise.
void assign_fun_types(Population& population);

// Square root of the sum of squares of the first objective_count components, accumulated as
// sum = v[k] * v[k] + sum in index order.
double euclidean_norm(const WeightVector& v);

// Euclidean distance between two weight vectors.
double weight_distance(const WeightVector& a, const WeightVector& b);

}  // namespace karvo

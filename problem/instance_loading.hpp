#pragma once

#include <string>
#include <string_view>

#include "core/instance_source.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/taillard_table.hpp"

namespace karvo {

// Reads or generates the instance of `source` into `out`: a built-in one by its name (one name,
// not a range), a file in its layout. Returns an empty string, or what is wrong in one line
// (for a file: without the file's name).
std::string load_instance(const InstanceSource& source, FlowshopInstance& out);

// FNV-1a-64 of the instance's jobs, machines, processing times and due dates, and of its weights
// when they came with the data (weights_given), each as four bytes lowest first, in 16
// hexadecimal digits: what a recorded plan keeps of an instance's data. Weights that follow from
// the rest (1 for a file without them, Taillard's generator for a built-in instance) are left
// out, so that every checksum recorded before instances had weights still holds.
std::string instance_checksum(const FlowshopInstance& instance);

// The built-in instance `name` names, when `data_checksum` (instance_checksum of some data) is
// that of its own data, its weights left implied or written out (as --export-instances writes
// them); null for a name of no built-in instance, or for other data under its name. A built-in
// instance's published figures (its bounds, best-known value and reference front) belong to its
// data, not its name: a file named ta120 of other data has none of them.
const TaillardEntry* builtin_instance_of_data(std::string_view name,
                                              std::string_view data_checksum);

}  // namespace karvo

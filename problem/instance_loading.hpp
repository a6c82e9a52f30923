#pragma once

#include <string>

#include "core/instance_source.hpp"
#include "problem/flowshop_instance.hpp"

namespace karvo {

// Reads or generates the instance of `source` into `out`: a built-in one by its name (one name,
// not a range), a file in its layout. Returns an empty string, or what is wrong in one line
// (for a file: without the file's name).
std::string load_instance(const InstanceSource& source, FlowshopInstance& out);

// FNV-1a-64 of the instance's jobs, machines, processing times and due dates, each as four bytes
// lowest first, in 16 hexadecimal digits: what a recorded plan keeps of an instance's data.
std::string instance_checksum(const FlowshopInstance& instance);

}  // namespace karvo

#pragma once

#include <streambuf>
#include <string>
#include <string_view>

#include "problem/flowshop_instance.hpp"

// The reader of the instance files the two programs read; FlowshopInstance::load is defined
// with it.

namespace karvo {

// Parses an instance from `text` into `instance` (sized n x m beforehand). Returns an empty
// string when the text supplied a sound instance, otherwise what is wrong with it.
std::string parse_instance(std::string_view text, FlowshopInstance& instance);

// The same from a stream of bytes, which is read no further than the last value needed or the
// first token that stops the reading.
std::string parse_instance(std::streambuf& bytes, FlowshopInstance& instance);

// parse_instance on the file `file_name`, opened without blocking and read in bounded pieces.
// Returns "cannot open: <reason>" for a file that is missing or not a regular file (a FIFO, a
// device, a directory), "cannot read: <reason>" after a read error (the instance is then all
// zeros), otherwise what parse_instance returns.
std::string read_instance_values(const std::string& file_name, FlowshopInstance& instance);

// What is wrong with an instance whose times could overflow 32-bit completion times: the sum of
// the absolute processing times and the largest absolute due date above 2^30 - 1. Empty when
// the instance is sound.
std::string times_too_large_problem(const FlowshopInstance& instance);

}  // namespace karvo

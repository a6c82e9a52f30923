#pragma once

#include <string>
#include <string_view>

#include "problem/flowshop_instance.hpp"

// The reader of the instance files the two programs read; FlowshopInstance::load is defined
// with it.

namespace karvo {

// Parses an instance from `text` into `instance` (sized n x m beforehand). Returns an empty
// string when the text supplied a sound instance, otherwise what is wrong with it.
std::string parse_instance(std::string_view text, FlowshopInstance& instance);

}  // namespace karvo

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// The colours of the configurations' lines and boxes: each comes from the label itself, a hash
// of it choosing one of a fixed palette of well distinguishable colours, so that a configuration
// has the same colour in every picture of every report. Two labels of one report that hash to the
// same colour are told apart: the later one (in the order given) takes the next free colour.
std::vector<std::string> configuration_colours(std::span<const std::string> labels);

// The palette, "#rrggbb".
std::span<const std::string_view> colour_palette();

}  // namespace karvo

#include "study/configuration_colours.hpp"

#include <algorithm>
#include <array>

#include "core/text_hash.hpp"

namespace karvo {

namespace {

// Okabe and Ito's eight colours, then Paul Tol's "muted" ones: distinguishable by most readers,
// also by those with a colour vision deficiency, as far as the count allows.
constexpr std::array<std::string_view, 16> palette{
    "#0072b2", "#e69f00", "#009e73", "#cc79a7", "#d55e00", "#56b4e9", "#000000", "#f0e442",
    "#332288", "#88ccee", "#117733", "#999933", "#882255", "#aa4499", "#44aa99", "#ddcc77",
};

}  // namespace

std::span<const std::string_view> colour_palette() {
  return palette;
}

std::vector<std::string> configuration_colours(std::span<const std::string> labels) {
  std::vector<bool> taken(palette.size(), false);
  std::vector<std::string> colours;
  for (std::size_t c = 0; c < labels.size(); ++c) {
    std::size_t slot = text_hash(labels[c]) % palette.size();
    if (c < palette.size()) {
      while (taken[slot]) slot = (slot + 1) % palette.size();
    }
    taken[slot] = true;
    colours.emplace_back(palette[slot]);
  }
  return colours;
}

}  // namespace karvo

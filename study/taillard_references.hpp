#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/experiment_preset.hpp"

// The reference fronts of Taillard's instances shipped in experiment/ (see
// docs/reference-fronts.md), one folder per objective pair, which `--reference taillard` measures
// a study against.

namespace karvo {

// The objective pairs, in this order of objectives, whose fronts are shipped.
inline constexpr std::array<ObjectivePair, 2> shipped_reference_pairs{{
    default_objectives,
    {Objective::makespan, Objective::total_flowtime},
}};

// The folder of the shipped reference fronts of the default pair: $KARVO_REFERENCE_FRONTS when
// set and not empty, else experiment/reference-fronts of the source tree this program was built
// from.
std::filesystem::path taillard_reference_folder();

// The folder of the reference fronts of `pair` beside `default_folder`, the default pair's: that
// folder itself for the default pair, else its name followed by "-<objective 0>-<objective 1>"
// (reference-fronts-makespan-total_flowtime); none for a pair whose fronts are not shipped.
std::optional<std::filesystem::path> taillard_reference_folder(
    const ObjectivePair& pair, const std::filesystem::path& default_folder);

// <folder>/<instance>.dat for each of `instances` that is one of Taillard's 120.
std::map<std::string, std::filesystem::path> taillard_reference_files(
    const std::vector<std::string>& instances, const std::filesystem::path& folder);

}  // namespace karvo

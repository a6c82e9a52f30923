#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The reference fronts of Taillard's instances shipped in experiment/reference-fronts/ (see
// docs/reference-fronts.md), which `--reference taillard` measures a study against.

namespace karvo {

// The folder of the shipped reference fronts: $KARVO_REFERENCE_FRONTS when set and not empty,
// else experiment/reference-fronts of the source tree this program was built from.
std::filesystem::path taillard_reference_folder();

// <folder>/<instance>.dat for each of `instances` that is one of Taillard's 120.
std::map<std::string, std::filesystem::path> taillard_reference_files(
    const std::vector<std::string>& instances, const std::filesystem::path& folder);

}  // namespace karvo

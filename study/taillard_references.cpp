/*
 * Works out where the reference fronts of Taillard's instances lie, from the base folder through
 * the folder of an objective pair to one file per instance. It only composes paths and does not
 * check that they exist.
 */
#include "study/taillard_references.hpp"

#include <algorithm>
#include <cstdlib>

#include "problem/taillard_table.hpp"

namespace karvo {

std::filesystem::path taillard_reference_folder() {
  if (const char* folder = std::getenv("KARVO_REFERENCE_FRONTS"); folder && *folder) {
    return folder;
  }
  return KARVO_REFERENCE_FRONTS_DIR;
}

std::optional<std::filesystem::path> taillard_reference_folder(
    const ObjectivePair& pair, const std::filesystem::path& default_folder) {
  if (std::find(shipped_reference_pairs.begin(), shipped_reference_pairs.end(), pair) ==
      shipped_reference_pairs.end()) {
    return std::nullopt;
  }
  if (pair == default_objectives) return default_folder;
  // "reference-fronts/" names the same folder as "reference-fronts".
  std::filesystem::path folder = default_folder;
  // With the trailing slash kept, += would give "reference-fronts/-makespan", a name inside the
  // folder instead of one beside it.
  if (!folder.has_filename()) folder = folder.parent_path();
  for (const Objective objective : pair) {
    folder += "-";
    folder += variant_info(all_objectives, objective).word;
  }
  return folder;
}

std::map<std::string, std::filesystem::path> taillard_reference_files(
    const std::vector<std::string>& instances, const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::path> files;
  for (const std::string& instance : instances) {
    // Other instances get no entry, so a caller must expect names missing from the map.
    if (find_taillard(instance) != nullptr) files[instance] = folder / (instance + ".dat");
  }
  return files;
}

}  // namespace karvo

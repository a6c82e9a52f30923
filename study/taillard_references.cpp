/*
 * Picks out the instances that have a shipped reference front and forms the path of each, without
 * checking that the file exists.
 */
#include "study/taillard_references.hpp"

#include <cstdlib>

#include "problem/taillard_table.hpp"

namespace karvo {

std::filesystem::path taillard_reference_folder() {
  if (const char* folder = std::getenv("KARVO_REFERENCE_FRONTS"); folder && *folder) {
    return folder;
  }
  return KARVO_REFERENCE_FRONTS_DIR;
}

std::map<std::string, std::filesystem::path> taillard_reference_files(
    const std::vector<std::string>& instances, const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::path> files;
  for (const std::string& instance : instances) {
    // Any other instance gets no entry, and a name listed twice gives one.
    if (find_taillard(instance) != nullptr) files[instance] = folder / (instance + ".dat");
  }
  return files;
}

}  // namespace karvo

#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace karvo {

namespace e2e {

// Every regular file below `folder` by relative path, with its bytes; the wall-clock seconds of
// manifest rows and run records, the only values that vary, are blanked, and so are the folder's
// own name in its recorded plan and the plan's hash.
std::map<std::string, std::string> results_of(const std::filesystem::path& folder);

}  // namespace e2e

}  // namespace karvo

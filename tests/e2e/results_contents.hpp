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

// How many times `part` occurs in `text`.
std::size_t count_of(const std::string& text, const std::string& part);

// Forges the schedules file of a run of the results folder as a forger would: the jobs of its
// first line reversed (the same size, other objectives), and its checksum in runs.csv and the
// run's record made the new file's, so that only the check of the schedules against the
// instance can tell. `run` is the run's file name without extension ("ta001_F3_P20_R1").
void forge_first_schedule(const std::filesystem::path& folder, const std::string& run);

}  // namespace e2e

}  // namespace karvo

#pragma once

// What the tests of karvo_report in study mode share: a copy of the fixture results folder, the
// program run through the shell, and a few ways to look at its output.

#include <filesystem>
#include <string>
#include <vector>

#include "core/child_process.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

inline const std::filesystem::path study_fixture =
    std::filesystem::path(KARVO_SOURCE_DIR) / "tests/study/fixtures/study";

// A copy of the fixture results folder in a temporary directory, with the instance file its
// plan names where the sweep read it (relative to the working directory).
struct FixtureCopy {
  TemporaryDirectory dir;
  std::filesystem::path results = dir.path() / "study";
  FixtureCopy() {
    std::filesystem::copy(study_fixture, results, std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(dir.path() / "instances");
    std::filesystem::copy_file(std::filesystem::path(KARVO_SOURCE_DIR) /
                                   "experiment/instances/20job20machine_instance.dat",
                               dir.path() / "instances/20job20machine_instance.dat");
  }
};

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs karvo_report with `arguments` through the shell in `dir`, capturing both streams.
inline Outcome run_report(const TemporaryDirectory& dir, const std::string& arguments) {
  const std::string command = std::string(KARVO_REPORT_PROGRAM) + " " + arguments + " > " +
                              (dir.path() / "out.txt").string() + " 2> " +
                              (dir.path() / "err.txt").string();
  Outcome outcome;
  outcome.status = run_program("/bin/sh", {"sh", "-c", command}, dir.path());
  outcome.out = read_text_file(dir.path() / "out.txt");
  outcome.err = read_text_file(dir.path() / "err.txt");
  return outcome;
}

// Runs karvo_sweep on `plan` in `dir`; its exit status.
inline int run_sweep(const TemporaryDirectory& dir, const std::string& arguments) {
  return run_program(
      "/bin/sh",
      {"sh", "-c",
       std::string(KARVO_SWEEP_PROGRAM) + " " + arguments + " > sweep.txt 2> sweep_errors.txt"},
      dir.path());
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

inline std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The lines of `text` that contain `part`.
inline std::vector<std::string> lines_with(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(text)) {
    if (line.find(part) != std::string::npos) found.push_back(line);
  }
  return found;
}

}  // namespace karvo

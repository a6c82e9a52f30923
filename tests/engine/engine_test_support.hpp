#pragma once

// Helpers shared by the engine tests: resetting the process-wide state, temporary working
// directories, capturing the console, and an independent model of the 15-bit source.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/diagnostics.hpp"
#include "driver/settings.hpp"
#include "engine/individual.hpp"
#include "engine/reference_point.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/random_state.hpp"

namespace engine_test {

// Puts every process-wide record back to its program-start state.
inline void reset_process_state() {
  settings = Settings{};
  random_state = RandomState{};
  diagnostics = Diagnostics{};
  reference_point = ReferencePoint{};
  problem_data = ProblemData{};
  release_completion_times();
}

// A fresh directory below the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "karvo_engine_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes `text` byte for byte into the file `name` below the directory and returns its path.
  std::string write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// Makes `directory` the working directory until destruction.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// Collects what is written to a standard stream (std::cout or std::cerr) until destruction.
class CapturedStream {
 public:
  explicit CapturedStream(std::ostream& stream) : stream_(stream), saved_(stream.rdbuf()) {
    stream_.rdbuf(buffer_.rdbuf());
  }
  ~CapturedStream() { stream_.rdbuf(saved_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::string text() const { return buffer_.str(); }
  long line_count() const {
    const std::string s = text();
    return std::count(s.begin(), s.end(), '\n');
  }

 private:
  std::ostream& stream_;
  std::streambuf* saved_;
  std::ostringstream buffer_;
};

// The 15-bit source written out again from its definition, so that the tests can predict
// draws and count how far the program's source has advanced.
inline std::uint32_t lcg_step(std::uint32_t state) {
  return state * 214013u + 2531011u;
}
inline int lcg_output(std::uint32_t state) {
  return static_cast<int>((state >> 16) & 0x7FFFu);
}
inline int index_of(int r, int n) {
  return static_cast<int>((static_cast<std::int64_t>(r) * n) >> 15);
}

// Number of steps of the 15-bit source from `from` to `to`, or -1 beyond `limit` steps.
inline long steps_between(std::uint32_t from, std::uint32_t to, long limit = 1000000) {
  for (long steps = 0; steps <= limit; ++steps) {
    if (from == to) return steps;
    from = lcg_step(from);
  }
  return -1;
}

// A state from which the next draw_index(n) calls yield `wanted`, in order: the first such
// state met on the stream that starts at state 1.
inline std::uint32_t state_before_indices(int n, const std::vector<int>& wanted) {
  std::uint32_t candidate = 1;
  for (long tries = 0; tries < 10000000; ++tries) {
    std::uint32_t s = candidate;
    bool matches = true;
    for (const int w : wanted) {
      s = lcg_step(s);
      if (index_of(lcg_output(s), n) != w) {
        matches = false;
        break;
      }
    }
    if (matches) return candidate;
    candidate = lcg_step(candidate);
  }
  ADD_FAILURE() << "no state found for the wanted draws";
  return 1;
}

// The first n sequence entries.
inline std::vector<int> sequence_of(const Individual& individual, int n) {
  return std::vector<int>(individual.sequence.begin(), individual.sequence.begin() + n);
}

inline bool is_permutation_of_jobs(const Individual& individual, int n) {
  std::vector<int> jobs = sequence_of(individual, n);
  std::sort(jobs.begin(), jobs.end());
  for (int j = 0; j < n; ++j) {
    if (jobs[j] != j) return false;
  }
  return true;
}

inline void set_sequence(Individual& individual, const std::vector<int>& jobs) {
  std::copy(jobs.begin(), jobs.end(), individual.sequence.begin());
}

}  // namespace engine_test

#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace karvo {

// Writes `text` to `file` exactly as given, replacing any earlier contents.
inline void write_text_file(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The whole contents of `file`, byte for byte.
inline std::string read_text_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh directory under the system's temporary directory, holding only the given
// subdirectories, and removed with everything in it on destruction.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(std::initializer_list<std::string_view> subdirectories = {}) {
    std::string pattern = (std::filesystem::temp_directory_path() / "karvo_test_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot create a temporary directory from " + pattern);
    }
    path_ = pattern;
    for (const std::string_view subdirectory : subdirectories) {
      std::filesystem::create_directory(path_ / subdirectory);
    }
  }

  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

  // Writes `text` to `relative` below the directory, creating the folders on the way, and
  // returns the file's full path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    write_text_file(file, text);
    return file;
  }

 private:
  std::filesystem::path path_;
};

// Makes `directory` the working directory while the object lives, then restores the previous
// one.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }

  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

// A temporary directory that is the working directory while the object lives. The program reads
// and writes relative to the working directory ("instances/", "ParetoFront/", ...), so a test
// builds the tree it needs here. The previous working directory is restored before the
// directory is removed.
class ScratchDirectory : public TemporaryDirectory {
 public:
  explicit ScratchDirectory(std::initializer_list<std::string_view> subdirectories = {})
      : TemporaryDirectory(subdirectories), inside_(path()) {}

 private:
  WorkingDirectory inside_;
};

}  // namespace karvo

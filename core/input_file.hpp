#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

namespace karvo {

// A regular file opened for reading without ever waiting on it, read in pieces of 64 KiB, so
// that neither a FIFO nor an endless device can hold the program and a reader keeps only what
// it needs of a large file.
class InputFile {
 public:
  // Opens `path`. A path that is not a regular file is refused at once: "cannot open: a FIFO,
  // not a regular file" (or a directory, a device, a socket, a special file).
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Empty when the file is open, otherwise "cannot open: <reason>".
  const std::string& open_problem() const { return open_problem_; }
  bool is_open() const { return open_problem_.empty(); }

  // The size the file had when it was opened.
  std::int64_t size() const { return size_; }

  // The file's bytes from the start; they end early at a read error.
  std::streambuf& bytes() { return buffer_; }

  // Empty, or "cannot read: <reason>" once a read has failed.
  std::string read_problem() const;

 private:
  class Buffer : public std::streambuf {
   public:
    int descriptor = -1;
    int error = 0;
    bool at_end = false;  // a read has come to the end of the file

   protected:
    int_type underflow() override;

   private:
    std::unique_ptr<char[]> piece_;  // made on the first read, not cleared
  };

  Buffer buffer_;
  std::string open_problem_;
  std::int64_t size_ = 0;
};

// The size of the regular file at `path`, from its status alone, without opening it: empty, or
// what InputFile says of a path it refuses ("cannot open: No such file or directory", "cannot
// open: a directory, not a regular file").
std::string regular_file_size(const std::string& path, std::int64_t& size);

// "cannot read: larger than <limit> bytes", what read_whole_file says of a file over its limit.
std::string larger_than_problem(std::int64_t limit);

// Reads the whole of the regular file at `path` into `text` through InputFile, refusing a file
// of more than `limit` bytes. Returns an empty string, or the one-line reason it could not:
// InputFile's "cannot open: ..." or "cannot read: ...", or larger_than_problem(limit).
std::string read_whole_file(const std::string& path, std::int64_t limit, std::string& text);

// The readers of result files (fronts, manifests, plans, snapshots) leave files larger than this
// unread: a front of some ten million points.
// The mark some editors put at the start of a UTF-8 text file; the readers of tables and fronts
// pass over it.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

inline constexpr std::int64_t max_result_file_bytes = std::int64_t{256} << 20;

// The whole of the file at `path` (at most `limit` bytes), or none after reporting in one line on
// standard error why it could not be read, counted as a problem.
std::optional<std::string> read_file_or_report(const std::string& path,
                                               std::int64_t limit = max_result_file_bytes);

}  // namespace karvo

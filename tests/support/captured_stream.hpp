#pragma once

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

namespace karvo {

// Collects what is written to a standard stream (std::cout or std::cerr) while the object lives.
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

}  // namespace karvo

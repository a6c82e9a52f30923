#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace karvo {

// 64-bit FNV-1a, fed piece by piece: the plan's hash, the checksum of an instance's data and
// the key of independent seeding all use it, so their values depend on nothing else.
class TextHash {
 public:
  void add(std::string_view bytes);
  // The four bytes of `value`, lowest first.
  void add(std::int32_t value);

  std::uint64_t value() const { return hash_; }
  // The value as sixteen hexadecimal digits.
  std::string hex() const;

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

std::uint64_t text_hash(std::string_view text);
std::string text_hash_hex(std::string_view text);

}  // namespace karvo

/*
 * Folds bytes into a running 64-bit state, xor before multiply, so byte order matters but the
 * split into pieces does not.
 */
#include "core/text_hash.hpp"

#include <cinttypes>
#include <cstdio>

namespace karvo {

namespace {

constexpr std::uint64_t prime = 1099511628211ull;

}  // namespace

void TextHash::add(std::string_view bytes) {
  for (const char c : bytes) {
    // The cast keeps a negative char from sign-extending into the upper bits.
    hash_ ^= static_cast<std::uint8_t>(c);
    hash_ *= prime;
  }
}

void TextHash::add(std::int32_t value) {
  for (int byte = 0; byte < 4; ++byte) {
    // Shifting gives the same bytes on every host: 258 feeds 2, 1, 0, 0.
    hash_ ^= static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * byte));
    hash_ *= prime;
  }
}

std::string TextHash::hex() const {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, hash_);
  return hex;
}

std::uint64_t text_hash(std::string_view text) {
  TextHash hash;
  hash.add(text);
  return hash.value();
}

std::string text_hash_hex(std::string_view text) {
  TextHash hash;
  hash.add(text);
  return hash.hex();
}

}  // namespace karvo

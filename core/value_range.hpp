#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

// The range of a value a plan gives, declared once: the plan key's check and --help text and the
// preset's check and its message all read the same record.

namespace karvo {

// A text of at most 159 characters, built in constant evaluation, where std::string cannot be
// used with every compiler and library the project is built with (clang 14 with libstdc++ 12
// refuses it). What goes beyond the capacity is dropped.
class ShortText {
 public:
  constexpr ShortText() = default;
  constexpr explicit ShortText(std::string_view text) { add(text); }

  constexpr ShortText& add(std::string_view text) {
    for (const char c : text) {
      if (size_ < chars_.size()) chars_[size_++] = c;
    }
    return *this;
  }

  // The number in decimal: "-12", "0".
  constexpr ShortText& add_integer(std::int64_t number) {
    if (number < 0) add("-");
    // The digits of the magnitude, last first; the most negative number has no positive twin.
    std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::array<char, 20> digits{};
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude > 0);
    while (count > 0) add(std::string_view(&digits[--count], 1));
    return *this;
  }

  // A whole number as an integer ("1"), any other with at most six decimals ("0.25"); "nan",
  // "inf" and "-inf" for the others.
  constexpr ShortText& add_real(double number) {
    if (!(number == number)) return add("nan");
    if (number > std::numeric_limits<double>::max()) return add("inf");
    if (number < -std::numeric_limits<double>::max()) return add("-inf");
    if (number < 0) {
      add("-");
      number = -number;
    }
    if (number >= 9.0e18) return add("a number beyond 9e18");
    const auto whole = static_cast<std::int64_t>(number);
    add_integer(whole);
    double fraction = number - static_cast<double>(whole);
    if (fraction > 0.0) add(".");
    for (int place = 0; place < 6 && fraction > 0.0; ++place) {
      fraction *= 10.0;
      const int digit = static_cast<int>(fraction);
      add(std::string_view(&"0123456789"[digit], 1));
      fraction -= digit;
    }
    return *this;
  }

  constexpr std::string_view view() const { return {chars_.data(), size_}; }
  constexpr bool empty() const { return size_ == 0; }

  friend constexpr bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, 159> chars_{};
  std::size_t size_ = 0;
};

// The values low..high, both included, of a value `subject` names in a message ("the
// neighbourhood size"). A real range whose high is the largest double has no upper bound, and
// takes no infinity, as no range takes NaN.
template <typename Number>
struct ValueRange {
  std::string_view subject;
  Number low;
  Number high;

  constexpr bool holds(Number value) const { return value >= low && value <= high; }

  // The values as --help and the messages say them: "0 to 99", "2", "0 or more".
  constexpr ShortText text() const {
    ShortText shown;
    add_number(shown, low);
    if (is_unbounded_above()) return shown.add(" or more");
    if (high == low) return shown;
    shown.add(" to ");
    add_number(shown, high);
    return shown;
  }

  // "<subject> must be <values>, found <value>": why `value` is refused.
  constexpr ShortText refusal(Number value) const {
    ShortText why(subject);
    why.add(" must be ").add(text().view()).add(", found ");
    add_number(why, value);
    return why;
  }

 private:
  constexpr bool is_unbounded_above() const {
    return !std::numeric_limits<Number>::is_integer && high == std::numeric_limits<Number>::max();
  }

  static constexpr void add_number(ShortText& text, Number number) {
    if constexpr (std::numeric_limits<Number>::is_integer) {
      text.add_integer(static_cast<std::int64_t>(number));
    } else {
      text.add_real(number);
    }
  }
};

using IntegerRange = ValueRange<std::int64_t>;
using RealRange = ValueRange<double>;

}  // namespace karvo

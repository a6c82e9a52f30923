#pragma once

#include <span>
#include <string>
#include <string_view>

namespace karvo {

// The candidate closest to `given` in edits (a character inserted, removed, replaced, or two
// neighbours swapped), when it is close enough to be what was meant: at most one edit for a word
// of up to four characters, two up to eight, three beyond. Empty when none is, or when `given`
// is itself a candidate. The first of equally close candidates is taken.
std::string closest_candidate(std::string_view given, std::span<const std::string> candidates);

// "; did you mean '<candidate>'?" for the closest candidate, or an empty text: the end of a
// message about a mistyped name or word.
std::string did_you_mean(std::string_view given, std::span<const std::string> candidates);

}  // namespace karvo

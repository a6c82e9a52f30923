#pragma once

#include <string_view>

// The one rule for a name that becomes part of a file name: an instance's name in the plan, in
// runs.csv and in the files of an import, and each part of a path a run's record names. The
// report builds file names from such names ("eaf_<instance>.png"), so a name that breaks the
// rule is refused, or its row left out, wherever it is read.

namespace karvo {

// The rule as a message states it.
inline constexpr std::string_view safe_name_rule = "1 to 64 letters, digits, '_', '-' or '.'";

// Whether `name` follows the rule: 1 to 64 ASCII letters, digits, '_', '-' or '.', and neither
// "." nor "..".
bool is_safe_name(std::string_view name);

inline constexpr std::string_view safe_path_rule =
    "names of 1 to 255 letters, digits, '_', '-' or '.', separated by '/'";

// Whether `path` is a relative path of names of the rule's characters, each of 1 to 255 of them
// (a run's file name holds its instance's and configuration's names and its swept values, and a
// file system takes names of 255), separated by '/' ("snapshots/ta001_F3_P20_R1.dat"): it stays
// below the folder it is relative to.
bool is_safe_relative_path(std::string_view path);

}  // namespace karvo

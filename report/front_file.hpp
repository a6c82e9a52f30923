#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// One line of a front file: the makespan and the maximum tardiness of a schedule. Wider than the
// program's 32-bit objectives so that reference points and box sides derived from them never
// overflow.
struct FrontPoint {
  std::int64_t makespan = 0;
  std::int64_t tardiness = 0;

  friend bool operator==(const FrontPoint&, const FrontPoint&) = default;
};

// The three numbers in a front file's name; ordered by job count, then Fun_type, then replication.
struct FrontFileName {
  int job_count = 0;
  int fun_type = 0;
  int replication = 0;

  friend auto operator<=>(const FrontFileName&, const FrontFileName&) = default;
};

// Recognises exactly the names KARVO writes, "flowshop_KARVO_F<Fun_type>_<jobs>_<replication>.dat"
// (without the directory): plain decimal numbers without sign or leading zeros, and a job count
// from 1 to 999 as instance file names allow. Any other name is not a front file.
std::optional<FrontFileName> parse_front_file_name(std::string_view file_name);

// Parses the text of a front file into `points`, in file order. Every line holds two decimal
// integers of 32 bits, each followed by a tab; lines end in "\n" or "\r\n", and the last line may
// lack its line end; blank lines at the end are passed over. An empty text is an empty front.
// Returns an empty string for a sound front, otherwise "line <k>: " and what is wrong with that
// line.
std::string parse_front(std::string_view text, std::vector<FrontPoint>& points);

}  // namespace karvo

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/limits.hpp"
#include "core/variants.hpp"
#include "problem/flowshop_instance.hpp"

namespace karvo {

// Instance files larger than this are refused unread.
inline constexpr std::int64_t max_instance_file_bytes = std::int64_t{64} << 20;

struct InstanceShape {
  std::int32_t jobs = 0;
  std::int32_t machines = 0;
};

// The instance in the project's own layout: one line per job with its times, then one line
// with the due dates and, when the weights came with the data (weights_given), one with the
// weights, single spaces, every line ending in a newline.
std::string format_karvo_instance(const FlowshopInstance& instance);

// Reads `text` in the project's own layout, `shape` giving the jobs and machines: exactly
// jobs * machines + jobs integers separated by white space, then either nothing or jobs more,
// the weights (0 or more), nothing after them. Without weights every weight is 1.
std::string read_karvo_instance(std::string_view text, const InstanceShape& shape,
                                FlowshopInstance& out);

// The instance in Taillard's layout: his header with `seed` and the two bounds, one line per
// machine of the jobs' times, and, `with_due_dates`, a section "due dates :" with one line of the
// n due dates (without it, a reader derives them from the seed), followed, when the weights came
// with the data, by a last section "weights :" with one line of the n weights.
std::string format_taillard_instance(const FlowshopInstance& instance, std::int32_t seed,
                                     std::int64_t upper_bound, std::int64_t lower_bound,
                                     bool with_due_dates);

// Reads Taillard's layout. The due dates come from a section "due dates :" when the file has
// one, and the weights from a section "weights :" after it, or are 1; otherwise the due dates and
// then the weights continue his generator after the jobs * machines time draws from the header's
// seed (draw_due_dates), or come from a fresh stream at `due_date_seed` when given. The file's
// times are used as they stand.
std::string read_taillard_instance(std::string_view text, std::optional<std::int32_t> due_date_seed,
                                   FlowshopInstance& out);

// Reads the "machine time" pairs layout, machines numbered 0 .. m - 1 in order on every line;
// the due dates and weights come from a stream at `due_date_seed`, which is required.
std::string read_pairs_instance(std::string_view text, std::optional<std::int32_t> due_date_seed,
                                FlowshopInstance& out);

// The due-date layout of Taillard's instances that the field has used since 2008 (the files
// DD_Ta001 .. DD_Ta110): a line 'jobs machines', one line per job of 'machine time' pairs,
// machines in order, the word Reldue, then one line per job '-1 due_date -1 weight'.
std::string format_reldue_instance(const FlowshopInstance& instance);

// Reads that layout; weights must be 0 or more.
std::string read_reldue_instance(std::string_view text, FlowshopInstance& out);

// Each reader returns an empty string and fills `out` when the text holds a sound instance of
// 2 .. 1000 jobs and 1 .. 100 machines, otherwise says in one line what is wrong ("line 3: ...")
// and leaves `out` as it was. A negative processing time is refused by its job and machine ("job
// 3, machine 2: processing time -5 is negative"). `shape` counts for the karvo layout only; a
// due-date seed is refused for it, since the file carries its own due dates.
std::string read_instance_text(std::string_view text, InstanceFormat format,
                               const InstanceShape& shape,
                               std::optional<std::int32_t> due_date_seed, FlowshopInstance& out);

// read_instance_text on the contents of the file at `path`. Refuses, without blocking, a path
// that is not a regular file and a file larger than max_instance_file_bytes: "cannot open:
// <reason>", "cannot read: <reason>".
std::string read_instance_file(const std::string& path, InstanceFormat format,
                               const InstanceShape& shape,
                               std::optional<std::int32_t> due_date_seed, FlowshopInstance& out);

}  // namespace karvo

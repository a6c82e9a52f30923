#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plan/plan.hpp"
#include "plan/plan_reader.hpp"

// Which keys a run reads. A key listed in the needs of some values of another key (a variant's,
// core/variants.hpp, or the destruction's) is read only where that key is read and has one of
// those values; a key nobody lists is read by every run.

namespace karvo {

// Whether the key called `name` ("algorithm.temperature", "instance.jobs") is read under the
// values of `target`: a plan with the values of one configuration, or an [[instance]] table.
// Target is Plan or InstanceEntry.
template <typename Target>
bool key_is_read(std::string_view name, const Target& target);

// The values under which the key is read, as a message names them: `algorithm.kind =
// "decomposition" and algorithm.local_search = "insertion"`; empty for a key every run reads.
template <typename Target>
std::string values_reading(std::string_view name);

// The keys that none of the plan's configurations reads, in the order of the plan keys.
std::vector<std::string> keys_no_run_reads(const Plan& plan);

// Refuses each key the plan gives that none of its configurations reads, in one line naming the
// values that read it: a key of the plan file at its place, one of the command line as its
// setting. A recorded plan gives every key, so only its command-line keys are looked at. Of the
// [[configuration]] tables, refuses each key one sets that none of its combinations reads, and
// each key swept in one (or over all) that one of its combinations does not read, as its runs
// would be carried out again under other names.
void check_keys_read(const Plan& plan, PlanProblems& problems);

// Of a plan without [[configuration]], the keys swept that some of its configurations do not
// read, one note each at its place in the plan file `path`: those configurations' runs are
// carried out once per value, under other seeds and one label. Empty for a plan with
// [[configuration]], which refuses them.
std::vector<std::string> swept_keys_some_do_not_read(const Plan& plan, const std::string& path);

}  // namespace karvo

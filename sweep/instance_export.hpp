#pragma once

#include <string>

#include "sweep/sweep_plan.hpp"

namespace karvo {

// Writes every instance of the plan, the built-in ones included, into `folder` (created): for
// each instance <name>.dat in the project's layout (times job by job, then the due dates) and
// <name>.txt in Taillard's (his header, one line of times per machine, then "due dates :" and
// their line), and instances.toml, the [[instance]] tables that read the .dat files back, so that
// another program, or a later plan, has exactly the data the runs had. Returns the exit status:
// 0, or 1 after reporting a file that could not be written.
int export_instances(const SweepPlan& plan, const std::string& folder);

}  // namespace karvo

#pragma once

#include <string>

#include "sweep/sweep_plan.hpp"

namespace karvo {

// Writes every instance of the plan, the built-in ones included, into `folder` (created): for
// each instance <name>.dat in the project's layout (times job by job, then the due dates) and
// <name>.txt in Taillard's (his header, one line of times per machine, then "due dates :" and
// their line), and instances.toml, the [[instance]] tables that read the .dat files back, so that
// another program, or a later plan, has exactly the data the runs had. It never writes over a file
// the plan reads (an instance or weights file), nor over a file of the folder that an earlier
// export did not write (one that its instances.toml does not list): it then writes nothing.
// Returns the exit status: 0; 1 after reporting a file that could not be written; 2, after one
// line, when it would write over a file it must not.
int export_instances(const SweepPlan& plan, const std::string& folder);

}  // namespace karvo

#pragma once

namespace karvo {

// karvo_sweep's whole program after its output is prepared: reads the arguments and the plan,
// then carries out the one thing asked for (the sweep, --list, --status or --slurm). Returns the
// exit status: 0, 1 when a run met a problem, 2 for bad usage or a bad plan.
int karvo_sweep_main(int argc, char** argv);

}  // namespace karvo

#pragma once

#include <span>
#include <string>
#include <string_view>

// karvo_report's two modes, declared in one table: the experiment report of a working directory
// of KARVO (the legacy form, and the default) and the study report of results folders of
// karvo_sweep. Each mode declares its own options; the choice of mode and --help read them.

namespace karvo {

enum class ReportMode { experiment, study };

// The mode the arguments (after the program name) ask for: the study report when one of them is
// a results folder or an option of the study report's own (--fronts, --out, --no-plots, ...);
// otherwise the experiment report, the default, which then refuses what it does not know. An
// option both modes have (--plot-time-limit) and --help choose nothing.
ReportMode select_report_mode(std::span<const std::string_view> arguments);

// The text of --help, the same in both modes: the usage of each mode, what it does and its
// options, in lines of at most 100 columns.
std::string report_help();

// karvo_report after its output is prepared: chooses the mode, reads its options and carries it
// out, or prints --help. Returns the exit status: 0, 1 when a run of the report met a problem, 2
// for bad usage (one line on standard error).
int karvo_report_main(std::span<const std::string_view> arguments);

}  // namespace karvo

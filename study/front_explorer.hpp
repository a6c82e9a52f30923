#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "study/study_analysis.hpp"

// The front explorer of index.html: per instance, the reference set, each configuration's median
// attainment surface and the points of its runs, drawn in the page by its own script; hovering or
// clicking a point shows its objective values, its run and its schedule as a Gantt chart. The
// page needs nothing outside itself: the data sit in it as numbers (JSON) and text (HTML).

namespace karvo {

// What the explorers of a page may hold in all, shared equally by the instances, so that the page
// of a big study stays a few megabytes: the points of runs drawn (at most
// explorer_instance_points an instance) and the jobs of the schedules kept.
inline constexpr std::size_t explorer_page_points = 40000;
inline constexpr std::size_t explorer_instance_points = 2000;
inline constexpr std::size_t explorer_page_jobs = 400000;

// The runs one instance's explorer draws, whole, in the order they were chosen: each
// configuration's run of median hypervolume first (the lower median of an even count, ties by
// replication), then the others, a run of each configuration in turn by replication, while their
// points stay within `point_limit`.
struct ExplorerRuns {
  std::vector<std::size_t> drawn;  // indices into Study::runs
  std::size_t run_count = 0;       // the instance's runs in all
  std::size_t point_count = 0;     // their points in all
};
ExplorerRuns choose_explorer_runs(const Study& study, const StudyAnalysis& analysis,
                                  std::size_t instance, std::size_t point_limit);

// The style and script of every explorer of the page, once each.
std::string_view front_explorer_style();
std::string_view front_explorer_script();

// The configurations' labels and colours, which the explorers of the page share, and whether each
// is shown at first (as the attainment pictures draw it).
std::string explorer_configurations_html(const Study& study, const StudyAnalysis& analysis);

// The explorer of one instance: its section, the text of its runs, its data and the place the
// script draws into.
std::string front_explorer_html(const Study& study, const StudyAnalysis& analysis,
                                std::size_t instance);

}  // namespace karvo

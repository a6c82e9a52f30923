#pragma once

#include <chrono>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/variants.hpp"
#include "study/study_analysis.hpp"

namespace karvo {

// The file formats of the pictures, each drawn by its own gnuplot terminal.
enum class PictureFormat {
  svg,
  png,
  pdf,
};

inline constexpr std::array<VariantInfo<PictureFormat>, 3> picture_formats{{
    {PictureFormat::svg, "svg", "SVG, which index.html links"},
    {PictureFormat::png, "png", "PNG, which index.html shows"},
    {PictureFormat::pdf, "pdf", "PDF, for a paper"},
}};

// The pictures of one instance, file names relative to reports/ without extension, each drawn in
// every one of `formats`.
struct InstanceFigures {
  std::string instance;
  std::vector<std::string> names;
  std::vector<PictureFormat> formats;
};

// The gnuplot script drawing the pictures of instance `instance` into gnuplot's working
// directory: boxplots of the indicators per configuration, the best, median and worst
// attainment surfaces of every configuration, the attainment differences of the --eaf-diff pair
// the median hypervolume against evaluations with its quartiles, and the Gantt charts of the
// two ends of the reference set, each in every format of `figures.formats`. Every output goes to
// the temporary name of its file; `figures.names` receives the picture names (without extension).
std::string study_plot_script(const Study& study, const StudyAnalysis& analysis,
                              std::size_t instance, InstanceFigures& figures);

// Writes every instance's script into `reports` and runs gnuplot on them, several at a time,
// renaming each picture to its final name once drawn. A gnuplot that fails or runs past
// `time_limit` (it is then stopped) leaves the earlier pictures of its instance; what gnuplot
// says is summarised in one line. Returns the figures drawn; without gnuplot one line on
// standard error says no pictures were made (the scripts are still written).
std::vector<InstanceFigures> draw_study_plots(const std::filesystem::path& reports,
                                              const Study& study, const StudyAnalysis& analysis,
                                              std::chrono::seconds time_limit,
                                              std::span<const PictureFormat> formats);

}  // namespace karvo

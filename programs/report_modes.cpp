#include "programs/report_modes.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "core/process_output.hpp"
#include "core/wrapped_text.hpp"
#include "report/experiment_report.hpp"
#include "report/report_options.hpp"
#include "study/study_options.hpp"
#include "study/study_report.hpp"

namespace karvo {

namespace {

constexpr std::size_t help_width = 100;
constexpr std::size_t option_column = 30;  // where the meaning of an option starts

// What each mode declares on the command line, filled as it is parsed.
struct ModeArguments {
  ReportArguments experiment;
  StudyArguments study;
};

struct ModeDeclaration {
  ReportMode mode;
  const char* title;  // its heading in --help
  const char* usage;  // its usage lines, after "karvo_report "
  void (*declare)(CLI::App& group, ModeArguments& arguments);
};

// The modes, in the order --help shows them; the first is the default.
constexpr ModeDeclaration modes[] = {
    {ReportMode::experiment, "The experiment report of KARVO's working directory (the default)",
     "[--dir DIR] [--ref M,T] [--plot-time-limit SECONDS]",
     [](CLI::App& group, ModeArguments& arguments) {
       declare_report_options(group, arguments.experiment);
     }},
    {ReportMode::study,
     "The study report of results folders (chosen by RESULTS or an option of its own)",
     "RESULTS... [--fronts LABEL=DIR]... [OPTIONS]\n--fronts LABEL=DIR... --out DIR [OPTIONS]",
     [](CLI::App& group, ModeArguments& arguments) {
       declare_study_options(group, arguments.study);
     }},
};
constexpr std::size_t mode_count = std::size(modes);

// Both modes on one command line: one option group per mode, in the order of `modes`, so that an
// option both declare is taken by the default.
struct BothModes {
  CLI::App app{"", "karvo_report"};
  ModeArguments arguments;
  std::vector<CLI::Option_group*> groups;

  BothModes() {
    app.set_help_flag("-h,--help", "print this help of both modes and exit");
    for (const ModeDeclaration& mode : modes) {
      groups.push_back(app.add_option_group(mode.title));
      mode.declare(*groups.back(), arguments);
    }
  }
};

// `text` wrapped to the help's width, each line after `indent` spaces.
std::string indented(std::string_view text, std::size_t indent) {
  std::string out;
  for (const std::string& line : wrapped_lines(text, help_width - indent)) {
    out += std::string(line.empty() ? 0 : indent, ' ') + line + '\n';
  }
  return out;
}

// CLI11's help laid out in lines of at most help_width columns: the usage of each mode, then each
// mode's description and its own options, then the options of both.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
    std::string out;
    for (const ModeDeclaration& mode : modes) {
      std::istringstream lines(mode.usage);
      for (std::string line; std::getline(lines, line);) {
        out += (out.empty() ? "Usage: " : "       ") + name + " " + line + '\n';
      }
    }
    const std::vector<const CLI::App*> groups = app->get_subcommands({});
    std::vector<const CLI::Option*> shared;
    for (const CLI::App* group : groups) {
      out += "\n" + group->get_group() + ":\n" + indented(group->get_description(), 2) + "\n";
      for (const CLI::Option* option : group->get_options()) {
        if (option == group->get_help_ptr()) continue;
        if (!in_every_group(groups, option->get_name())) {
          out += make_option(option, option->get_positional());
        } else if (group == groups.front()) {
          shared.push_back(option);
        }
      }
    }
    out += "\nBoth modes:\n";
    for (const CLI::Option* option : shared) out += make_option(option, false);
    return out + make_option(app->get_help_ptr(), false);
  }

  // The option's name and value, then its meaning from option_column on, on the same line when
  // there is room.
  std::string make_option(const CLI::Option* option, bool positional) const override {
    return help_entry("  " + make_option_name(option, positional) + make_option_opts(option),
                      make_option_desc(option), option_column, help_width);
  }

 private:
  static bool in_every_group(const std::vector<const CLI::App*>& groups, const std::string& name) {
    for (const CLI::App* group : groups) {
      if (group->get_option_no_throw(name) == nullptr) return false;
    }
    return true;
  }
};

std::vector<std::string> reversed(std::span<const std::string_view> arguments) {
  return {arguments.rbegin(), arguments.rend()};
}

int refuse(const std::string& problem) {
  std::cerr << "karvo_report: " << problem << std::endl;
  return 2;
}

int print_help() {
  std::cout << report_help();
  return check_standard_output() ? 0 : 1;
}

}  // namespace

ReportMode select_report_mode(std::span<const std::string_view> arguments) {
  BothModes both;
  both.app.allow_extras();
  std::vector<std::string> parsed = reversed(arguments);
  try {
    both.app.parse(parsed);
  } catch (const CLI::ParseError&) {
    // --help, a value refused or missing: what was read before still tells the mode.
  }
  for (std::size_t m = mode_count; m-- > 1;) {
    if (both.groups[m]->count_all() > 0) return modes[m].mode;
  }
  return modes[0].mode;
}

std::string report_help() {
  BothModes both;
  both.app.formatter(std::make_shared<HelpFormatter>());
  return both.app.help();
}

int karvo_report_main(std::span<const std::string_view> arguments) {
  switch (select_report_mode(arguments)) {
    case ReportMode::experiment: {
      ReportOptions options;
      if (const std::string problem = parse_report_options(arguments, options); !problem.empty()) {
        return refuse(problem);
      }
      return options.help ? print_help() : run_experiment_report(options);
    }
    case ReportMode::study: {
      StudyCommand command;
      if (const std::string problem = parse_study_options(arguments, command); !problem.empty()) {
        return refuse(problem);
      }
      return command.help ? print_help() : run_study_report(command);
    }
  }
  return 2;
}

}  // namespace karvo

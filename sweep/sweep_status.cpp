#include "sweep/sweep_status.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <istream>
#include <limits>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "results/run_record.hpp"
#include "results/time_log.hpp"
#include "sweep/run_numbers.hpp"

namespace karvo {

namespace {

enum class Standing { done, missing, failed };

// The state of `run` in its results folder, and its record when it is done. A record that is
// there but not whole, or whose files are not as the run left them (as far as `check` looks), is
// said in one line, unless `quiet`: the run counts as missing again.
Standing state_of(const SweepPlan& plan, const SweepRun& run, FileCheck check, RunRecord* done,
                  bool quiet = false) {
  RecordLookup found = read_run_record(plan.results(), run.files.front, run.number);
  if (!found.problem.empty()) {
    if (!quiet) std::cerr << printable(found.problem) << '\n';
    return Standing::missing;
  }
  if (!found.record) return Standing::missing;
  if (found.record->problems > 0) return Standing::failed;
  const std::string problem = check_run_files(plan.results(), *found.record, check);
  if (!problem.empty()) {
    if (!quiet) std::cerr << printable(problem) << "; run " << run.number << " counts as missing\n";
    return Standing::missing;
  }
  if (done != nullptr) *done = std::move(*found.record);
  return Standing::done;
}

// The lines of the time log of one instance and design, a line per run done, written once the
// runs of the next one come: they follow one another in sweep order.
class TimeLogs {
 public:
  TimeLogs(const SweepPlan& plan, bool written) : plan_(plan), written_(written) {}
  ~TimeLogs() { write(); }
  TimeLogs(const TimeLogs&) = delete;
  TimeLogs& operator=(const TimeLogs&) = delete;

  // The run's log gets the line of `done`, or none.
  void add(const SweepRun& run, const RunRecord* done) {
    if (!written_) return;
    if (run.files.time_log != file_) {
      write();
      file_ = run.files.time_log;
      lines_.clear();
    }
    if (done != nullptr) lines_ += time_log_line(done->wall_seconds);
  }

 private:
  void write() {
    if (!file_.empty()) write_file_or_report(run_file(plan_, file_), lines_, Replacing::the_name);
  }

  const SweepPlan& plan_;
  const bool written_;
  std::string file_;  // relative to the results folder
  std::string lines_;
};

// Goes over the runs of the plan once: the state of each, and, when `rows` is open, runs.csv
// written into it row by row, and, when `logs_written`, the time logs from the records of those
// done, so that a plan of many runs takes little memory.
struct Assembly {
  RunRanges done;
  RunRanges missing;
  RunRanges failed;
  bool rows_written = true;
};

Assembly assemble(const SweepPlan& plan, FileCheck check, std::FILE* rows, bool logs_written) {
  Assembly assembly;
  TimeLogs logs(
      plan, logs_written && plan.algorithm().time_log && plan.stated.fronts == FrontNaming::by_run);
  const auto write = [&](const std::string& text) {
    if (rows != nullptr && std::fwrite(text.data(), 1, text.size(), rows) != text.size()) {
      assembly.rows_written = false;
    }
  };
  write(run_table_header(plan.algorithm().objectives));
  for_each_sweep_run(plan, [&](const SweepRun& run) {
    RunRecord record;
    switch (state_of(plan, run, check, &record)) {
      case Standing::done:
        append_run(assembly.done, run.number);
        record.run = run.number;
        write(run_table_row(record));
        logs.add(run, &record);
        return;
      case Standing::missing:
        append_run(assembly.missing, run.number);
        logs.add(run, nullptr);
        return;
      case Standing::failed:
        append_run(assembly.failed, run.number);
        logs.add(run, nullptr);
        return;
    }
  });
  return assembly;
}

// Writes runs.csv through a temporary file and a rename: `write_rows` writes the whole table
// into the file it is given, or goes over the runs without writing when it is given none (the
// temporary file could not be made), and says whether every write succeeded. A table that
// cannot be written is reported.
void write_runs_table(const SweepPlan& plan, const std::function<bool(std::FILE*)>& write_rows) {
  const std::string table = runs_table_path(plan.results());
  std::string temporary;
  std::string problem = create_temporary_beside(table, temporary, Replacing::the_name);
  std::FILE* rows = problem.empty() ? std::fopen(temporary.c_str(), "w") : nullptr;
  const bool written = write_rows(rows);
  if (rows != nullptr) {
    const bool closed = std::fclose(rows) == 0;
    problem = written && closed ? commit_temporary(temporary, table, Replacing::the_name)
                                : "cannot write: " + std::string(std::strerror(errno));
  } else if (problem.empty()) {
    problem = "cannot write: " + std::string(std::strerror(errno));
  }
  if (!problem.empty()) {
    if (!temporary.empty()) std::remove(temporary.c_str());
    report_problem(table, problem);
  }
}

// Assembles runs.csv from every record, and writes the time logs.
Assembly assemble_and_write(const SweepPlan& plan) {
  Assembly assembly;
  write_runs_table(plan, [&](std::FILE* rows) {
    assembly = assemble(plan, FileCheck::checksums, rows, true);
    return assembly.rows_written;
  });
  return assembly;
}

// The lines of runs.csv one by one, each without its line end; a last line without one is not
// taken, and makes the table not whole.
class TableLines {
 public:
  explicit TableLines(const std::string& path) : file_(path), lines_(&file_.bytes()) {}

  // Empty when the table is there and open; "cannot open: No such file or directory" when there
  // is none.
  const std::string& open_problem() const { return file_.open_problem(); }

  bool next(std::string& line) {
    if (!std::getline(lines_, line)) return false;
    if (lines_.eof()) {
      whole_ = false;  // the last line had no line end
      return false;
    }
    return true;
  }
  bool whole() const { return whole_ && file_.read_problem().empty(); }

 private:
  InputFile file_;
  std::istream lines_;
  bool whole_ = true;
};

// The run number of a row, its first field; 0 when it is not one.
int row_number(std::string_view line) {
  const std::string_view field = line.substr(0, line.find(','));
  int number = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
  return error == std::errc() && end == field.data() + field.size() ? number : 0;
}

// The header of runs.csv without its line end, and the number of its front_file field.
std::string table_header() {
  std::string header = run_table_header();
  header.pop_back();
  return header;
}
std::size_t front_field() {
  const std::string header = table_header();
  const std::size_t at = header.find(",front_file,");
  return static_cast<std::size_t>(std::count(header.begin(), header.begin() + at, ',')) + 1;
}

// Field `index` of a row.
std::string_view row_field(std::string_view line, std::size_t index) {
  for (std::size_t f = 0; f < index; ++f) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return {};
    line.remove_prefix(comma + 1);
  }
  return line.substr(0, line.find(','));
}

// Whether runs.csv is missing, or is a whole table of the plan as it numbers its runs now: the
// header of this format, then rows of increasing run numbers, each naming its run's front. A
// folder of an earlier format, or one whose plan grew since the table was assembled, holds
// another.
bool table_of_the_plan(const SweepPlan& plan) {
  TableLines lines(runs_table_path(plan.results()));
  if (lines.open_problem() == "cannot open: " + std::string(std::strerror(ENOENT))) return true;
  std::string line;
  if (!lines.open_problem().empty() || !lines.next(line) || line != table_header()) return false;
  const std::size_t front = front_field();
  const int count = run_count(plan);
  int before = 0;
  while (lines.next(line)) {
    const int number = row_number(line);
    if (number <= before || number > count ||
        row_field(line, front) != sweep_run(plan, number).files.front) {
      return false;
    }
    before = number;
  }
  return lines.whole();
}

// runs.csv with the rows of the runs of `changed` made anew from their records, and every other
// row as the table holds it (none when there is no table).
void merge_into_table(const SweepPlan& plan, const RunRanges& changed) {
  write_runs_table(plan, [&](std::FILE* rows) {
    bool written = true;
    const auto write = [&](const std::string& text) {
      if (rows != nullptr && std::fwrite(text.data(), 1, text.size(), rows) != text.size()) {
        written = false;
      }
    };
    NumberCursor numbers(changed);
    int next = numbers.next();
    // The rows of the changed runs before `number`.
    const auto write_changed_before = [&](int number) {
      for (; next != 0 && next < number; next = numbers.next()) {
        RunRecord record;
        const SweepRun run = sweep_run(plan, next);
        if (state_of(plan, run, FileCheck::checksums, &record) != Standing::done) continue;
        record.run = next;
        write(run_table_row(record));
      }
    };
    write(run_table_header());
    TableLines lines(runs_table_path(plan.results()));
    std::string line;
    if (lines.open_problem().empty()) lines.next(line);  // the header
    while (lines.open_problem().empty() && lines.next(line)) {
      const int number = row_number(line);
      write_changed_before(number);
      if (next == number) continue;  // made anew
      write(line + '\n');
    }
    write_changed_before(std::numeric_limits<int>::max());
    return written;
  });
}

}  // namespace

RunRanges unfinished_runs(const SweepPlan& plan, const RunRanges& selection) {
  RunRanges numbers;
  for (const RunRange& range : selection) {
    for (int number = range.first; number <= range.last; ++number) {
      if (state_of(plan, sweep_run(plan, number), FileCheck::checksums, nullptr) !=
          Standing::done) {
        append_run(numbers, number);
      }
    }
  }
  return numbers;
}

std::int64_t done_run_count(const SweepPlan& plan, const RunRanges& selection) {
  std::int64_t done = 0;
  NumberCursor numbers(selection);
  for (int number = numbers.next(); number != 0; number = numbers.next()) {
    done +=
        state_of(plan, sweep_run(plan, number), FileCheck::sizes, nullptr, true) == Standing::done;
  }
  return done;
}

void assemble_results(const SweepPlan& plan, const RunRanges& changed) {
  const bool logs = plan.algorithm().time_log && plan.stated.fronts == FrontNaming::by_run;
  if (!changed.empty() && !logs && table_of_the_plan(plan)) {
    merge_into_table(plan, changed);
  } else {
    assemble_and_write(plan);
  }
}

int report_sweep_status(const SweepPlan& plan, FileCheck check) {
  const bool written =
      check == FileCheck::checksums && std::filesystem::is_directory(plan.results());
  const Assembly assembly =
      written ? assemble_and_write(plan) : assemble(plan, check, nullptr, false);
  std::cout << printable(plan.results()) << ": " << run_count(plan) << " runs, "
            << run_total(assembly.done) << " done, " << run_total(assembly.missing) << " missing, "
            << run_total(assembly.failed) << " failed\n";
  if (!assembly.missing.empty())
    std::cout << "missing: " << run_number_ranges(assembly.missing) << '\n';
  if (!assembly.failed.empty())
    std::cout << "failed: " << run_number_ranges(assembly.failed) << '\n';
  if (check == FileCheck::sizes) {
    std::cout << "quick: each run's files checked by name and size only, not by checksum; "
                 "runs.csv left as it was\n";
  }
  return assembly.missing.empty() && assembly.failed.empty() ? 0 : 1;
}

}  // namespace karvo

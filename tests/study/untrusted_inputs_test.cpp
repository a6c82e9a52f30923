// karvo_report on what a hostile or careless colleague may hand over: received results folders
// whose rows, names and files it checks before it believes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/study/report_runner.hpp"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// Every file below `dir`, relative to it.
std::vector<std::string> files_below(const fs::path& dir) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    files.push_back(fs::relative(entry.path(), dir).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// `text` with the first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(UntrustedInputs, ARowWhoseNameWouldLeaveTheFolderIsLeftOutInOneLine) {
  struct Case {
    std::string from;
    std::string to;
    std::string line;
  };
  const Case cases[] = {
      {"1,ta021,", "1,../../x,",
       "line 2: '../../x' is not a value of column 'instance' (1 to 64 letters, digits, '_', '-' "
       "or '.'); the row is left out"},
      {",ta021_F1_P100_R1.dat,", ",../ta021_F1_P100_R1.dat,",
       "line 2: '../ta021_F1_P100_R1.dat' is not a value of column 'front_file' (names of 1 to 64 "
       "letters, digits, '_', '-' or '.', separated by '/'); the row is left out"},
  };
  for (const Case& c : cases) {
    const FixtureCopy copy;
    fs::remove(copy.results / "plan.toml");  // nothing to hold the rows against
    write_text_file(copy.results / "runs.csv",
                    replaced(read_text_file(copy.results / "runs.csv"), c.from, c.to));
    std::vector<std::string> before = files_below(copy.dir.path());
    const Outcome outcome = run_report(copy.dir, "study");
    EXPECT_EQ(outcome.status, 1) << c.to;
    EXPECT_EQ(lines_with(outcome.err, "runs.csv"),
              std::vector<std::string>{"study/runs.csv: " + c.line})
        << outcome.err;
    // Whatever it writes is below the report's folder.
    for (const std::string& file : files_below(copy.dir.path())) {
      if (std::find(before.begin(), before.end(), file) != before.end()) continue;
      EXPECT_TRUE(file.starts_with("study/reports") || file == "out.txt" || file == "err.txt")
          << file;
    }
  }
}

}  // namespace
}  // namespace karvo

// The study report's own readers (other programs' fronts, their listings, bounds.csv), its two
// escaping functions, its colours, the statistics' guard against NaN and the plain timetable
// that checks and draws schedules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/child_process.hpp"
#include "problem/schedule_evaluation.hpp"
#include "problem/sequence_schedule.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "study/bounds_file.hpp"
#include "study/configuration_colours.hpp"
#include "study/csv_table.hpp"
#include "study/imported_fronts.hpp"
#include "study/point_sets.hpp"
#include "study/statistics.hpp"
#include "study/text_escaping.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {
namespace {

namespace fs = std::filesystem;

TEST(PointSets, ReadsWhatOtherProgramsWriteAndNamesTheFirstBadLine) {
  // An empty problem means the text must be accepted and its sets compared; otherwise only the
  // message counts and sets stays empty.
  struct Case {
    std::string text;
    std::string problem;
    std::vector<PointSet> sets;
  };
  // Set number 0 marks a file that names no sets, and even an empty text yields one such set
  // without points. Sets split by blank lines are numbered from 1. A third column gives the number
  // itself, and the sets then keep the order in which they first appear: 2 comes before 1 when the
  // file starts with 2. Fields may be parted by blanks, tabs or a comma, but a comma with nothing
  // beside it is an error.
  const Case cases[] = {
      {"", "", {{0, {}}}},
      {"# makespan tardiness\n2300 12\n2250.5,\t14\r\n# a comment\n  2.2e3 , 20  \n\n",
       "",
       {{0, {{2300, 12}, {2250.5, 14}, {2200, 20}}}}},
      // Sets separated by blank lines, as R's eaf package reads them; blank lines before the
      // first point, after the last, and several in a row separate once.
      {"\n2300 12\n2250 14\n\n\r\n2200 20\n# the third\n\n2100 30\n\n",
       "",
       {{1, {{2300, 12}, {2250, 14}}}, {2, {{2200, 20}}}, {3, {{2100, 30}}}}},
      {"10 1 2\n\n11 0 1\n", "", {{2, {{10, 1}}}, {1, {{11, 0}}}}},
      // A byte-order mark at the start is passed over.
      {"\xEF\xBB\xBF"
       "2300 12\n",
       "",
       {{0, {{2300, 12}}}}},
      {"2300\t12\t\n", "", {{0, {{2300, 12}}}}},  // the sweep's own layout
      {"10 1 2\n11 0 1\n12 5 2\n+9 3 1\n", "", {{2, {{10, 1}, {12, 5}}}, {1, {{11, 0}, {9, 3}}}}},
      {"10 1\n11\n",
       "line 2: expected 2 numbers (makespan, tardiness) or 3 (and a set), found 1",
       {}},
      {"10 1\n11 0 1\n", "line 2: 3 numbers, the lines before hold 2", {}},
      {"10,,1\n", "line 1: an empty field", {}},
      {"10 1,\n", "line 1: an empty field", {}},
      {"10 nan\n", "line 1: 'nan' is not a finite number", {}},
      {"1e999 1\n", "line 1: '1e999' is not a finite number", {}},
      {"0x10 1\n", "line 1: '0x10' is not a finite number", {}},
      {"10 1 0\n", "line 1: set '0' is not a whole number from 1 to 1000000", {}},
      {"10 1 1.5\n", "line 1: set '1.5' is not a whole number from 1 to 1000000", {}},
      {"10 \x1b[2J\n", "line 1: '\\x1b[2J' is not a finite number", {}},
  };
  for (const Case& c : cases) {
    std::vector<PointSet> sets;
    EXPECT_EQ(parse_point_sets(c.text, sets), c.problem) << c.text;
    // What a refused text leaves in the output is no part of the contract tested here.
    if (!c.problem.empty()) continue;
    // Ends the test on a wrong count, since the loop below indexes both lists by the same number.
    ASSERT_EQ(sets.size(), c.sets.size()) << c.text;
    for (std::size_t s = 0; s < sets.size(); ++s) {
      EXPECT_EQ(sets[s].set, c.sets[s].set) << c.text;
      EXPECT_EQ(sets[s].points, c.sets[s].points) << c.text;
    }
  }
}

// The header puts file first here and last in the bad texts below, so columns must be found by
// name and not by position. The quoted file name holds a comma that must not split the field.
TEST(FrontListing, ReadsColumnsByNameWithCrLfByteOrderMarkAndQuotes) {
  std::vector<ListedFront> fronts;
  EXPECT_EQ(parse_front_listing("\xEF\xBB\xBF"
                                "file,instance,replication\r\n"
                                "\"runs, first.txt\",ta021,1\r\n"
                                "\r\n"
                                "b.txt,ta021,2\r\n",
                                fronts),
            "");
  ASSERT_EQ(fronts.size(), 2u);
  EXPECT_EQ(fronts[0].file, "runs, first.txt");
  EXPECT_EQ(fronts[0].instance, "ta021");
  EXPECT_EQ(fronts[1].replication, 2);
  EXPECT_EQ(fronts[1].line, 4);
  const std::pair<std::string, std::string> bad[] = {
      {"instance,file\nta021,a\n", "line 1: no column 'replication'"},
      {"instance,replication,file\n", "line 1: a header and no row: the listing names no run"},
      {"instance,replication,file\nta021,0,a\n",
       "line 2: replication '0' is not a whole number from 1 to 1000000 without a leading 0"},
      {"instance,replication,file\nta021,01,a\n",
       "line 2: replication '01' is not a whole number from 1 to 1000000 without a leading 0"},
      {"instance,replication,file\nta021,1\n", "line 2: 2 fields, the header names 3"},
      {"instance,replication,file\n../up,1,a\n",
       "line 2: instance '../up' is not 1 to 64 letters, digits, '_', '-' or '.'"},
      {"instance,replication,file\nta021,1,\"a\n", "line 2: a quoted field is not closed"},
      {"instance,instance,file\n", "line 1: the header names column 'instance' twice"},
      {"", "line 1: no header line"},
  };
  // The vector still holds the fronts read above, or what the last refusal left; the message must
  // not depend on that.
  for (const auto& [text, problem] : bad) EXPECT_EQ(parse_front_listing(text, fronts), problem);
}

// The name is split at its last extension and then at a final _R with digits, so a dot inside the
// instance survives: my.inst_R1.csv gives my.inst and 1.
TEST(FrontFileName, TellsTheInstanceAndTheReplication) {
  struct Case {
    std::string name;
    std::string problem;
    std::string instance;
    // Empty when the name gives no replication, which is different from a replication that was
    // given and refused: only the second sets a problem.
    std::optional<int> replication;
  };
  const std::string misnamed =
      "not named <instance>_R<replication>.<extension> or <instance>.<extension>";
  // In ta021_Rx.dat no digit follows _R, so the whole stem is the instance. In ta021_R0.dat digits
  // do follow, so the name is refused and the instance stays empty.
  const Case cases[] = {
      {"ta021_R3.txt", "", "ta021", 3},
      {"ta021_R12", "", "ta021", 12},
      {"my.inst_R1.csv", "", "my.inst", 1},
      {"ta021.dat", "", "ta021", std::nullopt},
      {"ta021_Rx.dat", "", "ta021_Rx", std::nullopt},
      // A replication with a leading 0 or of 0 is no replication, and no instance either (once
      // "ta021_R0" and "ta021_R01" became instances of their own).
      {"ta021_R0.dat",
       "replication '0' of the name is not a whole number from 1 to 1000000 without a leading 0",
       "", std::nullopt},
      {"ta021_R01.dat",
       "replication '01' of the name is not a whole number from 1 to 1000000 without a leading 0",
       "", std::nullopt},
      {".hidden_R1.dat", misnamed, "", std::nullopt},
      {"a b_R1.dat", misnamed + ", the instance of 1 to 64 letters, digits, '_', '-' or '.'", "",
       std::nullopt},
  };
  for (const Case& c : cases) {
    const FrontFileName parsed = parse_front_file_name(c.name);
    EXPECT_EQ(parsed.problem, c.problem) << c.name;
    EXPECT_EQ(parsed.instance, c.instance) << c.name;
    EXPECT_EQ(parsed.replication, c.replication) << c.name;
  }
}

TEST(FrontFileName, TheFrontFilesOfAFolderAreThoseOfTheDocumentedExtensionsOrOfAGlob) {
  struct Case {
    std::string name;
    // An empty pattern selects the built-in extensions; any other text is a glob that replaces
    // them.
    std::string pattern;
    bool front;
  };
  // With *.out a .dat file no longer counts, though it would without a pattern. The name runs.csv
  // is turned down even when *.csv matches it, because the study's own manifest is not a front. A
  // bare .dat has no stem and is turned down too.
  const Case cases[] = {
      {"ta001_R1.dat", "", true},
      {"ta001_R1.txt", "", true},
      {"ta001_R1.time", "", false},
      {"README", "", false},
      {"runs.csv", "", false},
      {".dat", "", false},
      {"ta001_R1.out", "*.out", true},
      {"ta001_R1.dat", "*.out", false},
      {"ta001_R1.out", "ta00?_R*.out", true},
      {"runs.csv", "*.csv", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_front_file(c.name, c.pattern), c.front) << c.name << " " << c.pattern;
  }
}

// The good text has the full header the report writes, although the first bad one shows that it is
// the instance and the four ideal and nadir columns that are looked up.
TEST(BoundsFile, ReadsWhatTheReportWritesAndRefusesWhatCannotBeBounds) {
  const std::string header =
      "instance,reference,reference_points,ideal_makespan,ideal_tardiness,nadir_makespan,"
      "nadir_tardiness,hv_reference,best_known,lower_bound,best_known_uncertain,bounds_from\n";
  std::map<std::string, NormalisationBounds> bounds;
  // The second row has NA for all four bounds, which means there are none for that instance: it is
  // passed over without an error, and three rows leave two entries. Having only some of them NA is
  // an error, as a bad text below shows.
  ASSERT_EQ(parse_bounds_file(header + "ta021,union,12,2339,14,2683,1004,1.1,2297,1911,FALSE,x\n"
                                       "empty,union,0,NA,NA,NA,NA,1.1,NA,NA,NA,x\n"
                                       "\"my, own\",f,3,0.5,1e-3,2.25,7,1.1,NA,NA,NA,x\n",
                              bounds),
            "");
  ASSERT_EQ(bounds.size(), 2u);
  EXPECT_EQ(bounds.at("ta021").ideal, (Point2D{2339, 14}));
  EXPECT_EQ(bounds.at("ta021").nadir, (Point2D{2683, 1004}));
  EXPECT_EQ(bounds.at("my, own").ideal, (Point2D{0.5, 0.001}));
  // A nadir below its ideal is refused because normalising divides by their difference: with 2339
  // and 2000 the makespan range would be negative.
  const std::pair<std::string, std::string> bad[] = {
      {"instance,ideal_makespan,ideal_tardiness,nadir_makespan\n",
       "line 1: no column 'nadir_tardiness'"},
      {header + "ta021,u,1,2339,14,inf,1004,1.1,1,1,FALSE,x\n",
       "line 2: nadir_makespan 'inf' is neither a finite number nor NA"},
      {header + "ta021,u,1,2339,NA,2683,1004,1.1,1,1,FALSE,x\n",
       "line 2: some of the bounds of 'ta021' are NA"},
      {header + "ta021,u,1,2339,14,2000,1004,1.1,1,1,FALSE,x\n",
       "line 2: the nadir of 'ta021' lies below its ideal"},
      {header + "ta021,u,1,1,1,2,2,1.1,1,1,FALSE,x\nta021,u,1,1,1,2,2,1.1,1,1,FALSE,x\n",
       "line 3: instance 'ta021' again"},
  };
  // The map may still hold ta021 from an earlier call, yet the last text is refused only at its
  // second row. Repeats are therefore judged within one text and not against what the map held
  // before.
  for (const auto& [text, problem] : bad) EXPECT_EQ(parse_bounds_file(text, bounds), problem);
}

// Every character LaTeX treats specially, and the control bytes that would end a row.
TEST(TextEscaping, LatexShowsEverySpecialCharacterLiterally) {
  // The named commands end in {} so that a letter after them is not read as part of the command
  // name. Control bytes become one space each, so the newline, carriage return and tab leave three
  // spaces in all. An empty group between two dashes or commas keeps the font from joining them,
  // while a single dash stays as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"\\", "\\textbackslash{}"},
      {"^", "\\textasciicircum{}"},
      {"~", "\\textasciitilde{}"},
      {"%", "\\%"},
      {"$", "\\$"},
      {"#", "\\#"},
      {"&", "\\&"},
      {"_", "\\_"},
      {"{", "\\{"},
      {"}", "\\}"},
      {"a\nb\r\tc\x1b", "a b  c "},
      {"F3_P100 über", "F3\\_P100 über"},
      // Characters the default font encoding prints as others (once '<' an inverted
      // exclamation mark, '|' a dash, '"' a closing quote), and ligatures.
      {"<>", "\\textless{}\\textgreater{}"},
      {"a|b", "a\\textbar{}b"},
      {"\"x\"", "\\texttt{\\char34}x\\texttt{\\char34}"},
      {"`it's'", "\\textasciigrave{}it\\textquotesingle{}s\\textquotesingle{}"},
      {"--control", "-{}-control"},
      {"a---b", "a-{}-{}-b"},
      {"MOEA/D-DE", "MOEA/D-DE"},
      {",,", ",{},"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(latex_text(text), escaped) << text;
}

TEST(TextEscaping, GnuplotStringsKeepQuotesBackslashesAndControlBytesHarmless) {
  // A control byte or broken UTF-8 byte is first written as a code such as \x0a, and the backslash
  // of that code is then doubled like any other. Gnuplot therefore prints the code as text and
  // does not turn it back into the byte. Percent signs and apostrophes need nothing inside double
  // quotes.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""}, {"a\"b", "\"a\\\"b\""},    {"a\\b", "\"a\\\\b\""},
      {"50%", "\"50%\""},     {"a\nb", "\"a\\\\x0ab\""}, {"\x1b[2J", "\"\\\\x1b[2J\""},
      {"it's", "\"it's\""},   {"\xff", "\"\\\\xff\""},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(gnuplot_string(text), escaped) << text;
}

TEST(TextEscaping, TerminalShowsControlBytesAndBrokenUtf8AsCodes) {
  // Valid UTF-8 passes unchanged, so the two bytes of ü are kept while a lone 0xff becomes a code.
  // Backslashes are not doubled, since a terminal does not interpret them.
  const std::pair<std::string, std::string> cases[] = {
      {"F3_P100 über", "F3_P100 über"},
      {"a\nb", "a\\x0ab"},
      {"\x1b[2J", "\\x1b[2J"},
      {"\xff", "\\xff"},
      {"a\\b", "a\\b"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(terminal_text(text), shown) << text;
}

TEST(TextEscaping, CsvQuotesOnlyFieldsThatNeedItAndReadsThemBack) {
  const std::pair<std::string, std::string> cases[] = {
      {"F3_P100 crossover=0.8", "F3_P100 crossover=0.8"},
      {"a,b", "\"a,b\""},
      {"say \"x\"", "\"say \"\"x\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {"50% \\ ^~", "50% \\ ^~"},
  };
  // Each field is checked as written and then, where it fits on one line, read back through the
  // table parser. That proves that writer and reader agree on quoting, which comparing the text
  // alone would not.
  for (const auto& [text, field] : cases) {
    EXPECT_EQ(csv_field(text), field) << text;
    if (text.find_first_of("\n\r") != std::string::npos) continue;  // a row is one line
    CsvTable table;
    // The second column makes a comma that escaped its quotes show up as a wrong number of fields.
    ASSERT_EQ(parse_csv_table("name,n\n" + csv_field(text) + ",1\n", table), "") << text;
    ASSERT_EQ(table.rows.size(), 1u) << text;
    EXPECT_EQ(table.rows[0].fields[0], text);
  }
}

TEST(TextEscaping, MarkdownEscapesWhatWouldEndOrStyleACell) {
  // The newline becomes the code \x0a, whose backslash is then escaped like one from the label.
  // Escaping the square brackets is enough to stop a link, so the parentheses stay.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"a|b", "a\\|b"},
      {"*bold* _it_ `code`", "\\*bold\\* \\_it\\_ \\`code\\`"},
      {"a\\b", "a\\\\b"},
      {"a\nb", "a\\\\x0ab"},
      // No HTML or link from a label (once "<b>" came through raw).
      {"50% <b>x</b>", "50% &lt;b&gt;x&lt;/b&gt;"},
      {"a & b", "a &amp; b"},
      {"[x](http://y)", "\\[x\\](http://y)"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(markdown_text(text), escaped) << text;
}

TEST(TextEscaping, HtmlWritesMarkupCharactersAsEntities) {
  // Double quotes become entities, so the text can also stand inside a double-quoted attribute;
  // apostrophes do not, so a single-quoted attribute would not hold it.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"a&b", "a&amp;b"},
      {"<script>", "&lt;script&gt;"},
      {"say \"x\" it's", "say &quot;x&quot; it's"},
      {"a\nb", "a\\x0ab"},
      {"über", "über"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(html_text(text), escaped) << text;
}

TEST(TextEscaping, HtmlIdsKeepLettersDigitsDashesAndUnderscoresOnly) {
  // Every other byte becomes a dot and two hex digits, so ü gives two codes. The dot itself is
  // coded as .2e, which keeps ids distinct: a space gives .20, but a label that already reads .20
  // gives .2e20.
  const std::pair<std::string, std::string> cases[] = {
      {"ta001", "instance-ta001"},           {"my-inst_2", "instance-my-inst_2"},
      {"a b.c/d", "instance-a.20b.2ec.2fd"}, {"ü", "instance-.c3.bc"},
      {"\"><", "instance-.22.3e.3c"},
  };
  for (const auto& [text, id] : cases) EXPECT_EQ(html_id("instance-", text), id) << text;
}

// gnuplot itself draws a title, a key and a label holding every character that matters to it:
// each appears in the SVG as written, and the script runs to its end.
TEST(TextEscaping, GnuplotDrawsEveryHarmfulNameAsWritten) {
  const fs::path gnuplot = find_program("gnuplot");
  if (gnuplot.empty()) GTEST_SKIP() << "gnuplot is not installed";
  const TemporaryDirectory dir;
  // The name joins a double quote, a backslash, a percent sign, an apostrophe, a newline and a
  // tab, so one run covers them together.
  const std::string name = "q\"b\\p%d'n\nt\tz";
  // The noenhanced option stops gnuplot from reading characters such as _ and ^ as markup. The
  // prefixes T, L and K tell the title, the label and the key apart in the output.
  dir.write("names.gp", "set terminal svg noenhanced\nset output 'names.svg'\nset title " +
                            gnuplot_string("T " + name) + "\nset label 1 " +
                            gnuplot_string("L " + name) + " at 0, 0\nplot x title " +
                            gnuplot_string("K " + name) + "\nunset output\nprint 'done'\n");
  ASSERT_EQ(
      run_program("/bin/sh", {"sh", "-c", gnuplot.string() + " names.gp 2> said.txt"}, dir.path()),
      0);
  // Gnuplot's print writes to standard error by default, where warnings go too. A file holding
  // just this word shows that the script reached its last line without complaint.
  EXPECT_EQ(read_text_file(dir.path() / "said.txt"), "done\n");
  const std::string svg = read_text_file(dir.path() / "names.svg");
  for (const char* kind : {"T ", "L ", "K "}) {
    // The quote and the backslash must appear as typed, and the newline and tab as the visible
    // codes \x0a and \x09.
    EXPECT_NE(svg.find(std::string(kind) + "q\"b\\p%d'n\\x0at\\x09z"), std::string::npos)
        << kind << "\n"
        << svg;
  }
}

TEST(ConfigurationColours, ComeFromTheLabelAndDifferWithinAReport) {
  // The shared labels stand at different positions in the two lists: NSGA-II is third, then first.
  // A colour handed out by position would fail the comparisons below.
  const std::vector<std::string> one{"F1_P100", "F3_P100", "NSGA-II"};
  const std::vector<std::string> other{"NSGA-II", "MOEA/D", "F3_P100"};
  const std::vector<std::string> a = configuration_colours(one);
  const std::vector<std::string> b = configuration_colours(other);
  EXPECT_EQ(a[2], b[0]);
  EXPECT_EQ(a[1], b[2]);
  std::vector<std::string> many;
  for (int i = 0; i < 16; ++i) many.push_back("configuration " + std::to_string(i));
  std::vector<std::string> colours = configuration_colours(many);
  // std::unique drops only neighbouring repeats, so the colours are sorted first; it returns the
  // end when all sixteen differ.
  std::sort(colours.begin(), colours.end());
  EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end());
}

// A NaN among the values once stalled the tie loops for ever; whatever a sample holds, the
// statistics end, and finite ranks stay as they were.
TEST(Statistics, NaNValuesEndEveryLoop) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<double>> blocks{{nan, 1.0, 2.0}, {nan, nan, 1.0}, {3.0, 2.0, 1.0}};
  const FriedmanTest friedman = friedman_test(blocks);
  EXPECT_EQ(friedman.mean_ranks.size(), 3u);
  // NaN ranks after the finite values, so the third treatment has rank 2 beside 1.0 and a NaN,
  // rank 1 beside two NaNs, and rank 1 as the smallest of 3, 2, 1. The mean is 4 / 3.
  EXPECT_DOUBLE_EQ(friedman.mean_ranks[2], (2.0 + 1.0 + 1.0) / 3.0);
  const RankSumTest rank_sum =
      rank_sum_test(std::vector<double>{nan, 1.0, nan}, std::vector<double>{2.0, nan});
  // This also rules out a NaN p-value, because a comparison with NaN is false.
  EXPECT_LE(rank_sum.p_value, 1.0);
  const SampleSummary summary = summarise(std::vector<double>{2.0, nan, 1.0});
  EXPECT_EQ(summary.minimum, 1.0);
  // Of the finite values 4.0 has rank 1 and 5.0 rank 2; the NaN in front shifts neither.
  EXPECT_EQ(average_ranks(std::vector<double>{nan, 5.0, 4.0})[1], 2.0);
}

// The plain recurrence the report checks schedules with gives what the runs' own evaluation
// gives, on random permutations of a built-in instance.
TEST(SequenceSchedule, AgreesWithTheRunsEvaluation) {
  // Static storage keeps the instance alive until the program ends, beyond this test body.
  static const FlowshopInstance instance = generate_taillard_instance(*find_taillard("ta011"));
  const int n = instance.job_count;
  const int m = instance.machine_count;
  // The evaluation functions below receive only the jobs and the two sizes, so the instance must
  // be published, and the completion times allocated for these sizes, before the first of them is
  // called. The sequence schedule takes the instance as an argument instead.
  publish(instance);
  allocate_completion_times(n, m);
  std::mt19937 random(5);
  std::vector<std::int32_t> jobs(static_cast<std::size_t>(n));
  // Jobs are numbered from 0 here, while the messages checked at the end count from 1.
  std::iota(jobs.begin(), jobs.end(), 0);
  for (int trial = 0; trial < 50; ++trial) {
    std::shuffle(jobs.begin(), jobs.end(), random);
    ASSERT_EQ(check_permutation(instance, jobs), "");
    const SequenceSchedule schedule = schedule_sequence(instance, jobs);
    EXPECT_EQ(schedule.makespan, compute_makespan_reference(jobs.data(), n, m));
    EXPECT_EQ(schedule.max_tardiness, compute_max_tardiness(jobs.data(), n, m));
    // In a permutation schedule the last job leaves the last machine last, so the final completion
    // time is the makespan.
    EXPECT_EQ(schedule.completion.back(), schedule.makespan);
  }
  release_completion_times();
  // Repeating the first job keeps the length at 20, so the count is right and only the repeat can
  // be reported.
  std::vector<std::int32_t> twice = jobs;
  twice[1] = twice[0];
  EXPECT_EQ(check_permutation(instance, twice),
            "job " + std::to_string(twice[0] + 1) + " appears twice");
  EXPECT_EQ(check_permutation(instance, std::vector<std::int32_t>{0, 1}),
            "2 jobs, the instance has 20");
  // This list is also too short, yet the message names the job: a number out of range is reported
  // ahead of a wrong count. Index 20 is shown as job 21.
  EXPECT_EQ(check_permutation(instance, std::vector<std::int32_t>{20}),
            "job 21 is not one of the instance's 20");
}

}  // namespace
}  // namespace karvo

/*
 * Builds the interactive plot of one instance's fronts: a hidden list of runs, a block of JSON
 * numbers and the script that draws them. A run's path through the code starts with choosing which
 * runs to draw under a point limit, then finding which run holds each reference point, then
 * writing the numbers while keeping schedules under a job limit. ExplorerData carries the state
 * between these steps, so their order matters. The script finds runs and configurations by
 * position, so the order of the JSON arrays and of the hidden lists must agree. The list of
 * configurations is written once for the page and shared by all its explorers.
 */
#include "study/front_explorer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "study/cell_text.hpp"
#include "study/text_escaping.hpp"

namespace karvo {

namespace {

// The runs of `instance`, per configuration, by rising replication.
std::vector<std::vector<std::size_t>> runs_by_configuration(const Study& study,
                                                            std::size_t instance) {
  // One group per configuration, also for those without a run of this instance, so that a group's
  // position is the configuration's index.
  std::vector<std::vector<std::size_t>> groups(study.configurations.size());
  for (std::size_t r = 0; r < study.runs.size(); ++r) {
    if (study.runs[r].instance == study.instances[instance]) {
      groups[study.runs[r].configuration].push_back(r);
    }
  }
  for (std::vector<std::size_t>& group : groups) {
    // Being stable, the sort leaves runs of equal replication in the study's order, which keeps
    // the page the same from one report to the next.
    std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
      return study.runs[a].replication < study.runs[b].replication;
    });
  }
  return groups;
}

// A run's hypervolume; the lowest value for a run without one.
double hypervolume_of(const StudyAnalysis& analysis, std::size_t run) {
  // The run's index in the study is used directly as a position in analysis.runs, so the two lists
  // must run in parallel.
  const std::optional<double>& value = analysis.runs[run].values[indicator_position("hypervolume")];
  // Minus infinity sorts runs without a value before the others, so they count in the median's
  // position but do not break the comparison.
  return value ? *value : -std::numeric_limits<double>::infinity();
}

// Moves the group's run of median hypervolume to its front.
void median_first(const StudyAnalysis& analysis, std::vector<std::size_t>& group) {
  if (group.empty()) return;
  std::vector<std::size_t> by_value = group;
  std::stable_sort(by_value.begin(), by_value.end(), [&](std::size_t a, std::size_t b) {
    return hypervolume_of(analysis, a) < hypervolume_of(analysis, b);
  });
  // The lower median is taken, so that it is a real run and not a mean of two: of five runs the
  // third lowest (index 2), of four the second lowest (index 1).
  const std::size_t median = by_value[(by_value.size() - 1) / 2];
  // Rotating just the part up to the median leaves the others by rising replication: 0, 1, 2, 3
  // with median 2 becomes 2, 0, 1, 3. A plain swap would give 2, 1, 0, 3.
  std::rotate(group.begin(), std::find(group.begin(), group.end(), median),
              std::find(group.begin(), group.end(), median) + 1);
}

std::string number(double value) {
  return format_number(value, 12);
}

// Where a point is found among the listed runs: the run's position in the list and the point's
// position in its front.
struct PointSource {
  // A position in ExplorerData::listed, not an index into Study::runs.
  std::size_t listed = 0;
  std::size_t point = 0;
};

// What one explorer holds besides its runs' points: the runs it lists (the drawn ones, then those
// holding a reference point), where each reference point is found, and the schedules kept.
struct ExplorerData {
  std::vector<std::size_t> listed;  // indices into Study::runs
  // Runs after this count are there so that the page can name them as the source of a reference
  // point; their own points are not written.
  std::size_t drawn = 0;            // the first `drawn` of them are drawn
  // One entry per point of the reference set, in its order; an empty one for a point that no run
  // of the instance holds.
  std::vector<std::optional<PointSource>> reference_sources;
  // Points into the study's own schedules, so the study must stay alive and unchanged while this
  // is in use.
  std::vector<const Schedule*> sequences;
  // Lets a point met twice, as a reference point and as a point of a drawn run, share one kept
  // schedule.
  std::map<std::pair<std::size_t, std::size_t>, int> sequence_of;  // (listed, point) -> index
  bool sequences_left_out = false;  // some schedule did not fit the page's budget
};

// Each reference point's source: the first run, drawn ones first, whose front holds it.
void find_reference_sources(const Study& study, const InstanceReference& reference,
                            const std::vector<std::vector<std::size_t>>& groups,
                            ExplorerData& data) {
  // The drawn runs come first so that they win when several runs hold the same point; the rest
  // follow by configuration and then replication.
  std::vector<std::size_t> candidates = data.listed;
  for (const std::vector<std::size_t>& group : groups) {
    for (const std::size_t r : group) {
      if (std::find(candidates.begin(), candidates.end(), r) == candidates.end())
        candidates.push_back(r);
    }
  }
  // Maps a point's coordinates to its run and its position in that run's front. The match is
  // exact, without a tolerance, so a reference point that differs in the last digit finds no run.
  std::map<std::pair<double, double>, std::pair<std::size_t, std::size_t>> holder;
  for (const std::size_t r : candidates) {
    const std::vector<Point2D>& points = study.runs[r].points;
    for (std::size_t p = 0; p < points.size(); ++p)
      holder.try_emplace({points[p].x, points[p].y}, r, p);
  }
  for (const Point2D& point : reference.reference_set) {
    const auto found = holder.find({point.x, point.y});
    if (found == holder.end()) {
      // The empty entry keeps the later ones in step with the reference set, which explorer_json
      // reads by the same position.
      data.reference_sources.emplace_back();
      continue;
    }
    const auto [run, position] = found->second;
    auto listed = std::find(data.listed.begin(), data.listed.end(), run);
    if (listed == data.listed.end()) {
      // Added at the end, so the drawn runs stay the first data.drawn of the list and the
      // positions already handed out stay valid.
      data.listed.push_back(run);
      // push_back may move the vector's storage, so the iterator from the search must be renewed
      // before it is used below.
      listed = data.listed.end() - 1;
    }
    data.reference_sources.push_back(
        PointSource{static_cast<std::size_t>(listed - data.listed.begin()), position});
  }
}

// The index of the kept schedule of a point, keeping it while `jobs_left` allows; -1 for none.
int keep_sequence(const Study& study, ExplorerData& data, PointSource source,
                  std::size_t& jobs_left) {
  const auto key = std::pair{source.listed, source.point};
  // A schedule already kept is returned before the budget is looked at, so a shared point is paid
  // for once.
  if (const auto kept = data.sequence_of.find(key); kept != data.sequence_of.end())
    return kept->second;
  const StudyRun& run = study.runs[data.listed[source.listed]];
  // Covers a run without any schedules as well as one with fewer schedules than points. This does
  // not set sequences_left_out, since no schedule was refused for lack of room.
  if (source.point >= run.schedules.size()) return -1;
  const Schedule& schedule = run.schedules[source.point];
  // The budget counts jobs, not schedules. With 50 jobs left and schedules of 20 jobs, two are
  // kept (30, then 10 left) and the third is refused. A refusal takes nothing from the budget, so
  // a shorter schedule may still fit later.
  if (schedule.jobs.size() > jobs_left) {
    data.sequences_left_out = true;
    return -1;
  }
  jobs_left -= schedule.jobs.size();
  data.sequences.push_back(&schedule);
  // The index is where the schedule stands in the JSON's "sequences" array, which is written in
  // the order of data.sequences.
  return data.sequence_of[key] = static_cast<int>(data.sequences.size() - 1);
}

void write_numbers(std::ostream& out, const std::vector<std::int32_t>& values) {
  for (std::size_t v = 0; v < values.size(); ++v) out << (v == 0 ? "" : ",") << values[v];
}

// The explorer's numbers: the median surfaces, the reference points (x, y, listed run, point,
// schedule), the drawn runs' points (x, y, schedule), the kept schedules (reference points first)
// and, when some schedule is kept, the instance's data for the Gantt charts; -1 for none.
std::string explorer_json(const Study& study, const StudyAnalysis& analysis, std::size_t instance,
                          ExplorerData& data, std::size_t jobs_left) {
  // These parts go into a stream of their own because writing them decides which schedules are
  // kept. The start of the JSON depends on whether there are any, so it can be written only
  // afterwards.
  std::ostringstream points;
  points << "\"median\":[";
  const InstanceAttainment& attainment = analysis.attainment[instance];
  for (std::size_t c = 0; c < study.configurations.size(); ++c) {
    points << (c == 0 ? "[" : ",[");
    // Entry 1 of a configuration's surfaces is the median one. A configuration without such a
    // surface still gets an empty array, because the script takes the position as the
    // configuration.
    const std::vector<Point2D>& median = attainment.surfaces[c][1];
    for (std::size_t p = 0; p < median.size(); ++p) {
      points << (p == 0 ? "" : ",") << number(median[p].x) << ',' << number(median[p].y);
    }
    points << ']';
  }
  points << "],\n\"reference\":[";
  // Reference points are written before the runs, so their schedules have the first call on the
  // job budget.
  const std::vector<Point2D>& reference = analysis.references[instance].reference_set;
  for (std::size_t p = 0; p < reference.size(); ++p) {
    const std::optional<PointSource>& found = data.reference_sources[p];
    // Five numbers per point, the step by which the script walks this array; a change here needs
    // the same change there. Both sides of each choice are signed: -1 mixed with a std::size_t
    // would turn into a huge positive number, and the script tests for values below 0.
    points << (p == 0 ? "" : ",") << number(reference[p].x) << ',' << number(reference[p].y) << ','
           << (found ? static_cast<long>(found->listed) : -1L) << ','
           << (found ? static_cast<long>(found->point) : -1L) << ','
           << (found ? keep_sequence(study, data, *found, jobs_left) : -1);
  }
  points << "],\n\"runs\":[";
  // Three numbers per point. A run that is listed but not drawn gets an empty array: the script
  // then draws nothing for it, yet its position still matches the list of runs in the page.
  for (std::size_t l = 0; l < data.listed.size(); ++l) {
    points << (l == 0 ? "[" : ",\n[");
    if (l < data.drawn) {
      const std::vector<Point2D>& run = study.runs[data.listed[l]].points;
      for (std::size_t p = 0; p < run.size(); ++p) {
        points << (p == 0 ? "" : ",") << number(run[p].x) << ',' << number(run[p].y) << ','
               << keep_sequence(study, data, {l, p}, jobs_left);
      }
    }
    points << ']';
  }
  std::ostringstream out;
  const StudyInstance& source = study.instance_data[instance];
  // The times and due dates are of use only with a schedule to draw, so they are left out without
  // one. If the instance could not be loaded, machines becomes 0, which the script takes as the
  // sign to explain why there is no chart; the sequences are written all the same.
  const bool gantt = source.loaded && !data.sequences.empty();
  out << "{\"jobs\":" << (gantt ? source.data.job_count : 0)
      << ",\"machines\":" << (gantt ? source.data.machine_count : 0) << ",\"times\":[";
  if (gantt) write_numbers(out, source.data.processing_times);
  out << "],\"due\":[";
  if (gantt) write_numbers(out, source.data.due_dates);
  // The bracket after the points closes the "runs" array, which the loop above leaves open.
  out << "],\n" << points.str() << "],\n\"sequences\":[";
  for (std::size_t s = 0; s < data.sequences.size(); ++s) {
    out << (s == 0 ? "[" : ",[");
    write_numbers(out, data.sequences[s]->jobs);
    out << ']';
  }
  out << "]}";
  return out.str();
}

// The class names are shared with front_explorer_html and the script, which create the elements;
// "pinned" is set by the script on a clicked point. Renaming one means changing it in all three.
constexpr const char* style =
    R"(section.explorer{margin:1em 0;padding:0.4em 0.8em;border:1px solid #ccc}
.explorer svg{display:block;font:11px sans-serif;background:#fff}
.explorer .point{cursor:pointer}
.explorer .point.pinned{stroke:#000;stroke-width:2.5}
.explorer-legend label{margin-right:1.2em;white-space:nowrap}
.explorer-legend .swatch{display:inline-block;width:0.9em;height:0.9em;margin:0 0.3em;vertical-align:middle}
.explorer-point{min-height:3em}
.explorer-point p{margin:0.3em 0}
.explorer-sequence{font-family:monospace;font-size:85%;overflow-wrap:anywhere}
)";

// The SCRIPT delimiter is needed because the text itself contains a parenthesis followed by a
// quote, which would end a plain raw string. The script works as soon as it runs, so the list of
// configurations and the explorer sections must already be in the page. For each section it parses
// the numbers, draws axes, surfaces, dots and reference points, and stores run, point and schedule
// index on every marker; hovering reads them back. On one machine pair, jobs with times (3, 2) and
// (1, 4) end at 3, 5 and then 4, 9, so the makespan is 9.
constexpr const char* script = R"SCRIPT("use strict";
(() => {
  const svgNS = "http://www.w3.org/2000/svg";
  // A node named `name` of SVG (or of HTML when `html`), with its attributes, in `parent`.
  const make = (name, attributes, parent, text, html) => {
    const node = html ? document.createElement(name) : document.createElementNS(svgNS, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    if (text !== undefined) node.textContent = text;
    if (parent) parent.appendChild(node);
    return node;
  };
  const configurations = Array.from(
    document.querySelectorAll("#explorer-configurations li"),
    (li) => ({ label: li.textContent, colour: li.dataset.colour, shown: li.dataset.shown === "yes" }));

  // The map from [lo, hi] to [from, to].
  const scale = (lo, hi, from, to) => (v) => from + ((v - lo) / (hi - lo || 1)) * (to - from);
  // About `count` round values between lo and hi.
  const ticks = (lo, hi, count) => {
    const rough = (hi - lo) / count || 1;
    const power = Math.pow(10, Math.floor(Math.log10(rough)));
    const step = [1, 2, 5, 10].map((f) => f * power).find((s) => s >= rough);
    const values = [];
    for (let v = Math.ceil(lo / step) * step; v <= hi + step * 1e-9; v += step) {
      values.push(+v.toPrecision(12));
    }
    return values;
  };
  // The axes of a plot from (left, top) to (right, bottom), with grid lines and labels.
  const axes = (svg, box, x, y, xTicks, yTicks, xLabel, yLabel) => {
    for (const v of xTicks) {
      make("line", { x1: x(v), x2: x(v), y1: box.top, y2: box.bottom, stroke: "#e4e4e4" }, svg);
      make("text", { x: x(v), y: box.bottom + 14, "text-anchor": "middle" }, svg, String(v));
    }
    for (const v of yTicks) {
      make("line", { x1: box.left, x2: box.right, y1: y(v), y2: y(v), stroke: "#e4e4e4" }, svg);
      make("text", { x: box.left - 5, y: y(v) + 4, "text-anchor": "end" }, svg, String(v));
    }
    make("rect", { x: box.left, y: box.top, width: box.right - box.left,
                   height: box.bottom - box.top, fill: "none", stroke: "#888" }, svg);
    make("text", { x: (box.left + box.right) / 2, y: box.bottom + 32, "text-anchor": "middle" },
         svg, xLabel);
    if (yLabel) {
      make("text", { x: 14, y: (box.top + box.bottom) / 2, "text-anchor": "middle",
                     transform: `rotate(-90 14 ${(box.top + box.bottom) / 2})` }, svg, yLabel);
    }
  };

  // When each job of `sequence` (numbered from 1) leaves each machine, by the flow shop's
  // recurrence C(i, k) = max(C(i - 1, k), C(i, k - 1)) + p(job i, k), which the report checks
  // every schedule by.
  const timetable = (data, sequence) => {
    const m = data.machines;
    const completion = new Array(sequence.length * m);
    sequence.forEach((job, i) => {
      for (let k = 0; k < m; ++k) {
        const ready = Math.max(i > 0 ? completion[(i - 1) * m + k] : 0,
                               k > 0 ? completion[i * m + k - 1] : 0);
        completion[i * m + k] = ready + data.times[(job - 1) * m + k];
      }
    });
    return completion;
  };
  const jobColour = (job) => `hsl(${(job * 137.508) % 360},62%,64%)`;

  // The Gantt chart of `sequence` into `parent`: machines top to bottom, one box per job, the
  // boxes of late jobs on the last machine outlined in red. Returns the makespan, the maximum
  // tardiness and the job of it.
  const gantt = (parent, data, sequence) => {
    const m = data.machines;
    const n = sequence.length;
    const completion = timetable(data, sequence);
    const makespan = completion[n * m - 1];
    const row = 18;
    const box = { left: 60, right: 740, top: 8, bottom: 8 + m * row };
    const svg = make("svg", { class: "gantt", width: 760, height: box.bottom + 40,
                              viewBox: `0 0 760 ${box.bottom + 40}` }, parent);
    const x = scale(0, makespan, box.left, box.right);
    axes(svg, box, x, () => 0, ticks(0, makespan, 8), [], "time", "");
    let tardiness = 0;
    let tardiest = 0;
    sequence.forEach((job, i) => {
      for (let k = 0; k < m; ++k) {
        const end = completion[i * m + k];
        const start = end - data.times[(job - 1) * m + k];
        const late = k === m - 1 && data.due.length === n && end > data.due[job - 1];
        if (k === m - 1 && data.due.length === n && end - data.due[job - 1] > tardiness) {
          tardiness = end - data.due[job - 1];
          tardiest = job;
        }
        const rect = make("rect", { class: "operation", x: x(start), y: box.top + k * row + 2,
                                    width: Math.max(0.5, x(end) - x(start)), height: row - 4,
                                    fill: jobColour(job), stroke: late ? "#d00" : "#333",
                                    "stroke-width": late ? 1.6 : 0.4 }, svg);
        make("title", {}, rect, `job ${job}, machine ${k + 1}: ${start} to ${end}` +
             (late ? `, due ${data.due[job - 1]}` : ""));
        if (n <= 30 && x(end) - x(start) > 14) {
          make("text", { x: (x(start) + x(end)) / 2, y: box.top + k * row + 13,
                         "text-anchor": "middle", "pointer-events": "none" }, svg, String(job));
        }
      }
    });
    for (let k = 0; k < m; ++k) {
      make("text", { x: box.left - 5, y: box.top + k * row + 13, "text-anchor": "end" }, svg,
           `M${k + 1}`);
    }
    return { makespan, tardiness, tardiest };
  };

  const setUp = (section) => {
    const data = JSON.parse(section.querySelector(".explorer-data").textContent);
    const runs = Array.from(section.querySelectorAll(".explorer-runs li"), (li) => ({
      configuration: +li.dataset.configuration, replication: li.dataset.replication,
      front: li.textContent, schedules: li.dataset.schedules, imported: li.dataset.imported === "yes",
    }));
    const xLabel = section.dataset.xLabel;
    const yLabel = section.dataset.yLabel;
    const xs = [];
    const ys = [];
    const add = (flat, stride) => {
      for (let i = 0; i < flat.length; i += stride) { xs.push(flat[i]); ys.push(flat[i + 1]); }
    };
    add(data.reference, 5);
    data.runs.forEach((flat) => add(flat, 3));
    data.median.forEach((flat) => add(flat, 2));
    if (xs.length === 0) return;
    const pad = (lo, hi) => [lo - (hi - lo) * 0.04 - 0.5, hi + (hi - lo) * 0.04 + 0.5];
    const [xMin, xMax] = pad(Math.min(...xs), Math.max(...xs));
    const [yMin, yMax] = pad(Math.min(...ys), Math.max(...ys));
    const box = { left: 72, right: 740, top: 12, bottom: 412 };
    const plot = section.querySelector(".explorer-plot");
    const svg = make("svg", { class: "fronts", width: 760, height: 460, viewBox: "0 0 760 460" },
                     plot);
    const x = scale(xMin, xMax, box.left, box.right);
    const y = scale(yMin, yMax, box.bottom, box.top);
    axes(svg, box, x, y, ticks(xMin, xMax, 8), ticks(yMin, yMax, 6), xLabel, yLabel);
    const groups = configurations.map((configuration, c) => {
      const group = make("g", { class: "configuration", "data-configuration": c }, svg);
      if (!configuration.shown) group.style.display = "none";
      return group;
    });
    data.median.forEach((flat, c) => {
      if (flat.length === 0) return;
      let d = `M${x(flat[0])},${box.bottom}`;
      for (let i = 0; i < flat.length; i += 2) {
        d += `V${y(flat[i + 1])}` + (i + 2 < flat.length ? `H${x(flat[i + 2])}` : `H${box.right}`);
      }
      make("path", { d, fill: "none", stroke: configurations[c].colour, "stroke-width": 2,
                     class: "median" }, groups[c]);
    });
    data.runs.forEach((flat, r) => {
      for (let i = 0; i < flat.length; i += 3) {
        make("circle", { class: "point", cx: x(flat[i]), cy: y(flat[i + 1]), r: 3.4,
                         fill: configurations[runs[r].configuration].colour,
                         "fill-opacity": 0.8, stroke: "#333", "stroke-width": 0.4,
                         "data-run": r, "data-point": i / 3, "data-x": flat[i],
                         "data-y": flat[i + 1], "data-sequence": flat[i + 2] },
             groups[runs[r].configuration]);
      }
    });
    const referenceGroup = make("g", { class: "reference" }, svg);
    for (let i = 0; i < data.reference.length; i += 5) {
      const cx = x(data.reference[i]);
      const cy = y(data.reference[i + 1]);
      make("path", { class: "point reference", d: `M${cx},${cy - 5}l5,5l-5,5l-5,-5z`,
                     fill: "none", stroke: "#000", "stroke-width": 1.2, "pointer-events": "all",
                     "data-run": data.reference[i + 2], "data-point": data.reference[i + 3],
                     "data-x": data.reference[i], "data-y": data.reference[i + 1],
                     "data-sequence": data.reference[i + 4] }, referenceGroup);
    }

    const legend = section.querySelector(".explorer-legend");
    const referenceLabel = make("label", {}, legend, undefined, true);
    const referenceBox = make("input", { type: "checkbox" }, referenceLabel, undefined, true);
    referenceBox.checked = true;
    referenceBox.addEventListener("change", () => {
      referenceGroup.style.display = referenceBox.checked ? "" : "none";
    });
    referenceLabel.append("\u25c7 reference set");
    configurations.forEach((configuration, c) => {
      if (!data.runs.some((flat, r) => runs[r].configuration === c && flat.length > 0) &&
          data.median[c].length === 0) return;
      const label = make("label", {}, legend, undefined, true);
      const box = make("input", { type: "checkbox" }, label, undefined, true);
      box.checked = configuration.shown;
      box.addEventListener("change", () => {
        groups[c].style.display = box.checked ? "" : "none";
      });
      make("span", { class: "swatch", style: `background:${configuration.colour}` }, label,
           undefined, true);
      label.append(configuration.label);
    });

    const panel = section.querySelector(".explorer-point");
    const hint = panel.innerHTML;
    let pinned = null;
    const paragraph = (className, text) => make("p", { class: className }, panel, text, true);
    const describe = (node) => {
      if (!node) { panel.innerHTML = hint; return; }
      panel.textContent = "";
      const run = +node.dataset.run;
      const point = +node.dataset.point;
      const sequence = +node.dataset.sequence;
      paragraph("explorer-values", `${xLabel} ${node.dataset.x}, ${yLabel} ${node.dataset.y}` +
                (node.classList.contains("reference") ? " (a point of the reference set)" : ""));
      if (run < 0) {
        paragraph("explorer-run", "No run of the study holds this point: it is of the given reference set.");
        return;
      }
      const source = runs[run];
      paragraph("explorer-run", `${configurations[source.configuration].label}, replication ` +
                `${source.replication}: ${source.front}, point ${point + 1}`);
      if (sequence < 0) {
        paragraph("explorer-schedule", source.imported
          ? "No schedule: imported fronts hold none."
          : source.schedules === ""
            ? "No schedule: the report read none for this run."
            : `Its schedule is line ${point + 1} of ${source.schedules}; the page keeps the ` +
              "schedules of a limited number of points.");
        return;
      }
      if (data.machines === 0) {
        paragraph("explorer-schedule", "No Gantt chart: the instance's data could not be read.");
        return;
      }
      const jobs = data.sequences[sequence];
      const chart = make("div", { class: "explorer-gantt" }, panel, undefined, true);
      const drawn = gantt(chart, data, jobs);
      paragraph("explorer-schedule", `Schedule (${source.schedules}, line ${point + 1}): ` +
                `makespan ${drawn.makespan}, maximum tardiness ${drawn.tardiness}` +
                (drawn.tardiness > 0 ? ` (job ${drawn.tardiest})` : ""));
      paragraph("explorer-sequence", `Sequence: ${jobs.join(" ")}`);
    };
    const pointOf = (event) => event.target.closest && event.target.closest(".point");
    svg.addEventListener("mouseover", (event) => { const node = pointOf(event); if (node) describe(node); });
    svg.addEventListener("mouseout", (event) => { if (pointOf(event)) describe(pinned); });
    svg.addEventListener("click", (event) => {
      const node = pointOf(event);
      if (!node) return;
      if (pinned) pinned.classList.remove("pinned");
      pinned = node;
      node.classList.add("pinned");
      describe(node);
    });
  };
  document.querySelectorAll("section.explorer").forEach(setUp);
})();
)SCRIPT";

}  // namespace

ExplorerRuns choose_explorer_runs(const Study& study, const StudyAnalysis& analysis,
                                  std::size_t instance, std::size_t point_limit) {
  // The groups are a local copy, so putting the median run first here does not disturb the order
  // used for finding reference points.
  std::vector<std::vector<std::size_t>> groups = runs_by_configuration(study, instance);
  ExplorerRuns chosen;
  std::size_t rounds = 0;
  for (std::vector<std::size_t>& group : groups) {
    median_first(analysis, group);
    rounds = std::max(rounds, group.size());
    // Both totals cover all the instance's runs, drawn or not, so that a caller can tell how much
    // was left out.
    chosen.run_count += group.size();
    for (const std::size_t r : group) chosen.point_count += study.runs[r].points.size();
  }
  std::size_t points = 0;
  // Goes round the configurations, one run of each per round, so that the limit does not favour
  // those that come first with all their runs. Round 0 holds the median runs, the later ones the
  // rest by replication.
  for (std::size_t round = 0; round < rounds; ++round) {
    for (const std::vector<std::size_t>& group : groups) {
      if (round >= group.size()) continue;
      const std::size_t size = study.runs[group[round]].points.size();
      // The limit does not bind in round 0: each configuration with a run shows at least one, even
      // if the total goes over. Later, a front that does not fit is passed over without ending the
      // search. With a limit of 100 and fronts of 30, 40, 10 and 40, 50, 10 points, round 0 takes
      // 70, round 1 refuses both (110 and 120), and round 2 takes both 10s, for 90 points.
      if (round > 0 && points + size > point_limit) continue;
      chosen.drawn.push_back(group[round]);
      points += size;
    }
  }
  return chosen;
}

std::string_view front_explorer_style() {
  return style;
}

std::string_view front_explorer_script() {
  return script;
}

std::string explorer_configurations_html(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "<ol id=\"explorer-configurations\" hidden>\n";
  // Every configuration is listed, drawn or not, since the script uses the position in the list as
  // the configuration's index. The one not shown at first starts hidden, and its box in the legend
  // can bring it back.
  for (std::size_t c = 0; c < study.configurations.size(); ++c) {
    out << "<li data-colour=\"" << html_text(analysis.colours[c]) << "\" data-shown=\""
        << (analysis.attainment_drawn[c] ? "yes" : "no") << "\">"
        << html_text(study.configurations[c]) << "</li>\n";
  }
  out << "</ol>\n";
  return out.str();
}

std::string front_explorer_html(const Study& study, const StudyAnalysis& analysis,
                                std::size_t instance) {
  const std::size_t instances = study.instances.size();
  // The page's budget is split evenly over the instances, rounded down, and capped per instance:
  // 1000 points over 3 instances leave 333 each. An instance that needs less does not pass its
  // rest on. The study must have at least one instance, which a valid `instance` implies.
  const std::size_t point_limit =
      std::min(explorer_instance_points, explorer_page_points / instances);
  const std::size_t job_limit = explorer_page_jobs / instances;
  const ExplorerRuns runs = choose_explorer_runs(study, analysis, instance, point_limit);
  ExplorerData data;
  // The list and its drawn count must be set before the reference points are searched, because
  // that search prefers the runs already listed and appends others behind them.
  data.listed = runs.drawn;
  data.drawn = runs.drawn.size();
  find_reference_sources(study, analysis.references[instance],
                         runs_by_configuration(study, instance), data);
  // The JSON is made before any of the page's text: making it fills data.sequences and sets
  // sequences_left_out, both of which the note below reports. It also needs one reference source
  // per reference point, so it must follow the search.
  const std::string json = explorer_json(study, analysis, instance, data, job_limit);

  std::ostringstream out;
  out << "<section class=\"explorer\" id=\"" << html_id("explorer-", study.instances[instance])
      << "\" data-x-label=\"" << html_text(objective_name(study, 0)) << "\" data-y-label=\""
      << html_text(objective_name(study, 1)) << "\">\n<h3>Front explorer</h3>\n"
      << "<p class=\"explorer-note\">The reference set (&#9671;) and, per configuration, its "
         "median attainment surface (line) and the points of its runs (dots): "
      << runs.drawn.size() << " of " << runs.run_count << " runs";
  if (runs.drawn.size() < runs.run_count) {
    out << ", each configuration's run of median hypervolume first, then the others while the "
           "page keeps at most "
        << point_limit << " points of this instance";
  }
  out << ". ";
  // Depends on the job budget alone and is independent of the sentence about runs: all runs may be
  // drawn while some schedules are still left out.
  if (data.sequences_left_out) {
    out << "The page keeps the schedules of " << data.sequences.size() << " points (at most "
        << job_limit << " jobs in all for this instance), reference points first. ";
  }
  out << "Hover over a point to see its values, its run and its schedule; a click keeps it. The "
         "boxes below the plot hide or show each set.</p>\n<ol class=\"explorer-runs\" hidden>\n";
  // Goes over all listed runs, not just the drawn ones, in the order of the JSON's "runs" array;
  // the script looks up a marker's run by its position here.
  for (const std::size_t r : data.listed) {
    const StudyRun& run = study.runs[r];
    out << "<li data-configuration=\"" << run.configuration << "\" data-replication=\""
        << run.replication << "\" data-schedules=\""
        << (run.schedules.empty()
                ? std::string()
                : html_text((study.folders[run.folder] / run.schedules_file).string()))
        << "\" data-imported=\"" << (run.record ? "no" : "yes") << "\">"
        << html_text((study.folders[run.folder] / run.front_file).string()) << "</li>\n";
  }
  // The JSON goes in without HTML escaping, as a browser does not decode entities inside a script
  // element. Labels and file names are therefore kept out of it and travel in the escaped lists
  // and attributes.
  out << "</ol>\n<script type=\"application/json\" class=\"explorer-data\">" << json
      << "</script>\n<div class=\"explorer-plot\"></div>\n<div class=\"explorer-legend\"></div>\n"
      << "<div class=\"explorer-point\"><p>Hover over or click a point to see its run and "
         "schedule.</p></div>\n</section>\n";
  return out.str();
}

}  // namespace karvo

// Fuzz target of the weights reader. The input is the text of a weights file. Checked against a
// plain re-reading of the same text (lines at line feeds, fields at white space, values by
// strtod, a field counting only when strtod reads all of it and it is shorter than 4096
// characters, a byte-order mark at the start skipped): the reader must store the same vectors,
// bit for bit, and no more than 1000; then
// the neighbourhoods built over the first of them may only name live subproblems, each once.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "core/diagnostics.hpp"
#include "core/settings.hpp"
#include "engine/neighbourhoods.hpp"
#include "engine/weight_vectors.hpp"
#include "records/population.hpp"

namespace karvo {
namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && is_space(line[i])) ++i;
    if (i == line.size()) return fields;
    const std::size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    fields.emplace_back(line.substr(start, i - start));
  }
}

// The weight of a field, when strtod reads all of it.
bool whole_number(const std::string& field, double& value) {
  if (field.empty() || field.size() >= 4096) return false;
  char* end = nullptr;
  value = std::strtod(field.c_str(), &end);
  return end == field.c_str() + field.size();
}

// The weight vectors the text holds: one per line with at least objective_count fields that are
// all numbers, at most 1000.
std::vector<WeightVector> expected_vectors(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<WeightVector> vectors;
  std::size_t start = 0;
  while (start < text.size() && vectors.size() < Population::capacity) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string> fields = fields_of(text.substr(start, end - start));
    if (static_cast<int>(fields.size()) >= settings.preset.objective_count) {
      WeightVector w{};
      bool sound = true;
      for (int k = 0; k < settings.preset.objective_count; ++k) {
        sound &= whole_number(fields[k], w[k]);
      }
      if (sound) vectors.push_back(w);
    }
    start = end + 1;
  }
  return vectors;
}

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Swallows the reader's messages.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

Population& population() {
  static Population slots;
  return slots;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static NullBuffer null_buffer;
  std::cerr.rdbuf(&null_buffer);
  return 0;
}

}  // namespace karvo

using namespace karvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  settings = Settings{};
  diagnostics = Diagnostics{};
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream file(text);
  Population& slots = population();

  const int count = parse_weights(file, "weights/fuzz.dat", slots);

  const std::vector<WeightVector> expected = expected_vectors(text);
  require(count == static_cast<int>(expected.size()));
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < settings.preset.objective_count; ++k) {
      require(same_bits(slots[i].weight[k], expected[i][k]));
    }
  }
  if (count == 0) require(diagnostics.problem_count > 0);

  // Neighbourhoods cost count^2 distances: over the first few vectors only, to keep the
  // executions fast.
  constexpr int neighbourhood_vectors = 40;
  settings.subproblem_count = std::min(count, neighbourhood_vectors);
  assign_fun_types(slots);
  build_neighbourhoods(slots, settings.preset.neighbourhood_size);
  const int live = settings.subproblem_count;
  for (int i = 0; i < live; ++i) {
    const NeighbourList& neighbours = slots[i].neighbours;
    require(neighbours.count == 1 + std::min(settings.preset.neighbourhood_size, live - 1));
    require(neighbours.entries[0] == i);
    for (int e = 1; e < neighbours.count; ++e) {
      require(neighbours.entries[e] >= 0 && neighbours.entries[e] < live);
      for (int f = 0; f < e; ++f) require(neighbours.entries[e] != neighbours.entries[f]);
    }
  }
  return 0;
}

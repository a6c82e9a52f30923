#include "engine/weight_vectors.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "core/diagnostics.hpp"
#include "core/settings.hpp"

namespace karvo {

namespace {

// At most this many white-space separated fields of a line are looked at.
constexpr int fields_per_line = 4;

std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream words(line);
  std::string field;
  while (static_cast<int>(fields.size()) < fields_per_line && words >> field) {
    fields.push_back(field);
  }
  return fields;
}

std::string at_line(int line_number) {
  return "line " + std::to_string(line_number) + ": ";
}

}  // namespace

int load_weights(const std::string& file_name, Population& population) {
  std::ifstream file(file_name);
  if (!file) {
    std::cout << "failed to open " << file_name << '\n';
    ++diagnostics.problem_count;
    return 0;
  }
  return parse_weights(file, file_name, population);
}

int parse_weights(std::istream& file, const std::string& file_name, Population& population) {
  const int m = settings.preset.objective_count;
  int count = 0;
  int line_number = 0;
  std::string line;
  while (std::getline(file, line)) {
    ++line_number;
    const std::vector<std::string> fields = split_fields(line);
    if (fields.empty()) continue;
    if (static_cast<int>(fields.size()) < m) {
      report_problem(file_name, at_line(line_number) + "expected " + std::to_string(m) +
                                    " fields, found " + std::to_string(fields.size()));
      continue;
    }
    if (count == Population::capacity) {
      report_problem(file_name, "more than " + std::to_string(Population::capacity) +
                                    " weight vectors, ignored from line " +
                                    std::to_string(line_number) + " on");
      break;
    }
    Subproblem& subproblem = population[count];
    subproblem.weight = {};
    for (int k = 0; k < m; ++k) {
      subproblem.weight[k] = std::atof(fields[k].c_str());
      if (!std::isfinite(subproblem.weight[k])) {
        report_problem(file_name,
                       at_line(line_number) + "weight '" + fields[k] + "' is not a finite number");
      }
    }
    subproblem.current.clear();
    ++count;
  }
  if (file.bad()) report_problem(file_name, "read error");
  if (count == 0) report_problem(file_name, "holds no weight vector");
  return count;
}

void assign_fun_types(Population& population) {
  for (int i = 0; i < settings.subproblem_count; ++i) {
    Subproblem& subproblem = population[i];
    subproblem.fun_type = settings.Fun_type;
    for (int k = 0; k < settings.preset.objective_count; ++k) {
      if (subproblem.weight[k] == 1.0) subproblem.fun_type = ScalarizingType::weighted_sum;
    }
  }
}

double euclidean_norm(const WeightVector& v) {
  double sum = 0.0;
  for (int k = 0; k < settings.preset.objective_count; ++k) sum = v[k] * v[k] + sum;
  return std::sqrt(sum);
}

double weight_distance(const WeightVector& a, const WeightVector& b) {
  WeightVector difference{};
  for (int k = 0; k < settings.preset.objective_count; ++k) difference[k] = a[k] - b[k];
  return euclidean_norm(difference);
}

}  // namespace karvo

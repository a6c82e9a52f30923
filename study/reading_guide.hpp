#pragma once

#include <ostream>

#include "study/study_analysis.hpp"

// The section of index.html that says how to read the report: what each indicator measures and
// which direction is better, every test with its reference, what the marks and the pictures mean,
// and why a configuration can get a hypervolume of 0 throughout.

namespace karvo {

void write_reading_guide(std::ostream& out, const StudyAnalysis& analysis);

}  // namespace karvo

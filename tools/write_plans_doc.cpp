// Writes docs/plans.md, the table of plan keys, from the keys' own declarations:
//   build/release/tools/write_plans_doc docs/plans.md
#include <iostream>

#include "core/atomic_file.hpp"
#include "core/process_output.hpp"
#include "plan/plan_help.hpp"

int main(int argc, char** argv) {
  karvo::prepare_process_output();
  if (argc != 2) {
    std::cerr << "usage: write_plans_doc FILE" << std::endl;
    return 2;
  }
  return karvo::write_file_or_report(argv[1], karvo::plan_keys_markdown()) ? 0 : 1;
}

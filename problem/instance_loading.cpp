/*
 * Turns an instance source into instance data, either generated from a table entry or read from a
 * file, and ties data back to a table entry by checksum. That match generates the entry's instance
 * again and hashes it, so a change to the generator or to the order of hashing breaks the match
 * with recorded checksums.
 */
#include "problem/instance_loading.hpp"

#include "core/text_hash.hpp"
#include "problem/instance_formats.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"

namespace karvo {

std::string load_instance(const InstanceSource& source, FlowshopInstance& out) {
  // A built-in name wins: the file, format, shape and due date seed are then ignored.
  if (!source.taillard.empty()) {
    const TaillardEntry* entry = find_taillard(source.taillard);
    if (entry == nullptr) return "no built-in instance '" + source.taillard + "'";
    out = generate_taillard_instance(*entry);
    return {};
  }
  const InstanceShape shape{static_cast<std::int32_t>(source.jobs.value_or(0)),
                            static_cast<std::int32_t>(source.machines.value_or(0))};
  std::optional<std::int32_t> due_date_seed;
  if (source.due_date_seed) due_date_seed = static_cast<std::int32_t>(*source.due_date_seed);
  return read_instance_file(source.file, source.format, shape, due_date_seed, out);
}

std::string instance_checksum(const FlowshopInstance& instance) {
  TextHash hash;
  // The counts go first, so that 2 jobs on 3 machines and 3 jobs on 2 with the same six times feed
  // different input to the hash.
  hash.add(instance.job_count);
  hash.add(instance.machine_count);
  for (const std::int32_t p : instance.processing_times) hash.add(p);
  for (const std::int32_t d : instance.due_dates) hash.add(d);
  // Weights that follow from the rest (1, or Taillard's generator) are not hashed, so that an
  // instance's checksum is what it was before instances had weights.
  if (instance.weights_given) {
    for (const std::int32_t w : instance.weights) hash.add(w);
  }
  return hash.hex();
}

const TaillardEntry* builtin_instance_of_data(std::string_view name,
                                              std::string_view data_checksum) {
  const TaillardEntry* entry = find_taillard(name);
  if (entry == nullptr) return nullptr;
  FlowshopInstance builtin = generate_taillard_instance(*entry);
  if (instance_checksum(builtin) == data_checksum) return entry;
  // The flag alone makes the second hash take in the weights, which matches data that had them
  // written out.
  builtin.weights_given = true;
  return instance_checksum(builtin) == data_checksum ? entry : nullptr;
}

}  // namespace karvo

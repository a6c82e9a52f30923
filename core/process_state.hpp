#pragma once

// The records the whole process shares: the settings, the random state, the diagnostics, the
// instance's data, the reference point, the snapshot recorder, ... Each is defined once, at
// namespace scope or as a static of a function, as a ProcessWide<Record>, which is the record
// itself and also registers it, so that reset_process_state() puts every one back to its
// program-start value, Record{}, however many there are. scripts/check_process_state.sh finds
// any writable static of the project's objects that is not defined so.

namespace karvo {

// Records `state` and how to put it back to its start; called by each ProcessWide as it is
// constructed.
void register_process_state(void* state, void (*reset)(void* state));

// Puts every registered record back to its program-start value, so that what follows (a test)
// starts as a fresh process would.
void reset_process_state();

template <typename Record>
class ProcessWide : public Record {
 public:
  ProcessWide() { register_process_state(this, &reset); }
  ProcessWide(const ProcessWide&) = delete;
  using Record::operator=;

 private:
  static void reset(void* state) { static_cast<ProcessWide*>(state)->Record::operator=(Record{}); }
};

}  // namespace karvo

#include "core/process_state.hpp"

#include <vector>

namespace karvo {

namespace {

struct RegisteredState {
  void* state;
  void (*reset)(void* state);
};

// Built at its first use, so that states defined in any order register into it.
std::vector<RegisteredState>& registered_states() {
  static std::vector<RegisteredState> states;
  return states;
}

}  // namespace

void register_process_state(void* state, void (*reset)(void* state)) {
  registered_states().push_back({state, reset});
}

void reset_process_state() {
  for (const RegisteredState& registered : registered_states()) registered.reset(registered.state);
}

}  // namespace karvo

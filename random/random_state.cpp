#include "random/random_state.hpp"

RandomState random_state;

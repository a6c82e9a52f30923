#include "random/random_state.hpp"

namespace karvo {

RandomState random_state;

}  // namespace karvo

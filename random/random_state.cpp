/*
 * Defines the single random_state object that the random sources share.
 */
#include "random/random_state.hpp"

namespace karvo {

ProcessWide<RandomState> random_state;

}  // namespace karvo

#include "core/settings.hpp"

namespace karvo {

Settings settings;

}  // namespace karvo

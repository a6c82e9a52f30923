#include "core/settings.hpp"

namespace karvo {

ProcessWide<Settings> settings;

}  // namespace karvo

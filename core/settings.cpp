#include "core/settings.hpp"

Settings settings;

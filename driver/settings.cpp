/*
 * Defines one settings object that lives for the whole program.
 */
#include "driver/settings.hpp"

Settings settings;

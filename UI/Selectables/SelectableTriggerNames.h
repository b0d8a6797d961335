#pragma once

// The animator trigger a selectable fires on entering each state, unless its triggers are edited.
// The menus' animator controllers and the data tool's records name the same four parameters.
#define VUZ_SELECTABLE_TRIGGER_NORMAL "Normal"
#define VUZ_SELECTABLE_TRIGGER_HIGHLIGHTED "Highlighted"
#define VUZ_SELECTABLE_TRIGGER_PRESSED "Pressed"
#define VUZ_SELECTABLE_TRIGGER_DISABLED "Disabled"

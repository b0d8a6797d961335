#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ManagedObjects.h"

// The runtime's GC handles in the object model's terms, for the engine's scripting host to install
// as its handle functions. The runtime's handles are 32-bit with 0 for none; the object model's are
// 64-bit with -1 for none. A weak handle does not track resurrection; every other one pins its object.
int64_t vo2rod_engine_handle_new(ScriptingObjectPtr object, bool weak);
void vo2rod_engine_handle_free(int64_t handle);
ScriptingObjectPtr vo2rod_engine_handle_get_target(int64_t handle);

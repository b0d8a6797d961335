#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ManagedObjects.h"

// The C++ types that the internal-call list (InternalCallList.inc) writes its function types in, shared
// by the engine's native implementations and the managed binding wrappers.

// A managed boolean crosses an internal call as a 32-bit integer: non-zero is true, results are 0 or 1.
typedef int32_t ScriptingBool;

#pragma once
#include "Runtime/Math/Rand.h"

// The one generator behind the scripting Random API, seeded with a fresh GUID during static
// initialisation. Not locked: scripts use it from the main thread.
Rand* GetScriptingRandom();

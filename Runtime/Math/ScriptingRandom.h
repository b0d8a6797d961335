#pragma once
#include <cstdint>

// The one xorshift128 state behind the scripting Random API. Not locked: scripts use it from the main thread.
struct ScriptingRandomState
{
    uint32_t x;
    uint32_t y;
    uint32_t z;
    uint32_t w;
};

// Seeded with a fresh GUID during static initialisation.
ScriptingRandomState* GetScriptingRandom();

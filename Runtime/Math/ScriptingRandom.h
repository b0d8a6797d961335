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

// One xorshift128 step; the new w is the random word.
inline uint32_t NextScriptingRandom(ScriptingRandomState& state)
{
    uint32_t t = state.x ^ (state.x << 11);
    t ^= t >> 8;
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t;
    return state.w;
}

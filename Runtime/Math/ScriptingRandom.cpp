/*
 * Owns one shared Rand and registers a start-up step that copies 16 GUID bytes straight into its
 * state, without SetSeed. Every caller gets the same pointer, so each draw advances the sequence
 * for all.
 */
#include "Runtime/Math/ScriptingRandom.h"
#include <cstring>
#include "Runtime/Math/GUIDGenerator.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// Zero until the initialiser runs, and an all-zero xorshift state yields only zeros.
Rand s_ScriptingRandom;

void InitializeScriptingRandom(void*)
{
    uint8_t guid[16];
    GenerateGUID(guid);
    uint32_t words[4];
    std::memcpy(words, guid, sizeof(words));
    s_ScriptingRandom.x = words[0];
    s_ScriptingRandom.y = words[1];
    s_ScriptingRandom.z = words[2];
    s_ScriptingRandom.w = words[3];
}

StaticInitRegistration s_ScriptingRandomRegistration(&InitializeScriptingRandom, nullptr, 0);
} // namespace

Rand* GetScriptingRandom()
{
    return &s_ScriptingRandom;
}

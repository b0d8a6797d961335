#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// Managed classes of the scripting tests, in the runtime's style.
#define VUZ_SCRIPTING_TEST_IMAGE "ScriptingTests.dll"
// Two more images for the scripting manager's fall-back search: one marked for it, one not.
#define VUZ_MARKED_TEST_IMAGE "Bar.dll"
#define VUZ_UNMARKED_TEST_IMAGE "Baz.dll"

// Static methods the invocation tests call.
struct ScriptingTests_Calls
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_Calls);

// An instance receiver: Add adds to the total and returns it.
struct ScriptingTests_Counter
{
    ScriptingObject header;
    int32_t total;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_Counter);

// A value-type receiver.
struct ScriptingTests_Pair
{
    int32_t first;
    int32_t second;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_Pair);

// Nested classes: ProfilerMarker/AutoScope.
struct ScriptingTests_ProfilerMarker
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_ProfilerMarker);
struct ScriptingTests_ProfilerMarker_AutoScope
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_ProfilerMarker_AutoScope);

// Method search: Base.Pick(int), Derived.Pick(int, int) and Derived.Only().
struct ScriptingTests_Base
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_Base);
struct ScriptingTests_Derived
{
    ScriptingTests_Base base;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_Derived);
struct ScriptingTests_MostDerived
{
    ScriptingTests_Derived base;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_MostDerived);

struct ScriptingTests_OnlyInMarked
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_OnlyInMarked);
struct ScriptingTests_OnlyInUnmarked
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_OnlyInUnmarked);

// Its constructor counts and, for an odd count, throws.
struct ScriptingTests_Fragile
{
    ScriptingObject header;
    int32_t constructed;
};
VO2ROD_DECLARE_CLASS(ScriptingTests_Fragile);

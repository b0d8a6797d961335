#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"

// Where GetComponentFastPath puts its result. The call's contract is an address whose preceding
// pointer-sized slot receives the component; taking that address from managed code would let any
// caller have the engine store a reference anywhere. So the slot is the engine's own, one per
// thread: the managed helper passes its address, the native side refuses every other one.
struct ComponentFastPathSlot
{
    ScriptingObjectPtr result;
    // The address passed to the call: the field just after the result.
    intptr_t end;
};
static_assert(offsetof(ComponentFastPathSlot, end) == sizeof(ScriptingObjectPtr),
              "the result lies directly before the passed address");

inline thread_local ComponentFastPathSlot t_ComponentFastPathSlot = {nullptr, 0};

// The one address the fast path accepts on this thread.
inline intptr_t GetComponentFastPathSlotAddress()
{
    return reinterpret_cast<intptr_t>(&t_ComponentFastPathSlot.end);
}

// Takes the result out, so the slot holds no reference between calls.
inline ScriptingObjectPtr TakeComponentFastPathResult()
{
    ScriptingObjectPtr result = t_ComponentFastPathSlot.result;
    t_ComponentFastPathSlot.result = nullptr;
    return result;
}

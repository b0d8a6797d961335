#pragma once
#include <cstdint>
#include "Runtime/Export/InternalCalls/ComponentFastPathSlot.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

// The slot a GetComponentFastPath call writes into, checked before anything is looked up: only the
// address of this thread's engine slot is accepted. Any other address is refused with an
// ArgumentException and nothing is written.
inline ScriptingObjectPtr& GetComponentFastPathDestination(intptr_t oneFurtherThanResultValue)
{
    if (oneFurtherThanResultValue != GetComponentFastPathSlotAddress())
        RaiseArgumentException("GetComponentFastPath writes only into the engine's result slot of the calling thread.");
    return t_ComponentFastPathSlot.result;
}

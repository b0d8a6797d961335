#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// The game's plain singletons are made on first use and filled by their own load, which may already
// ask for the instance: the slot is set before it runs.
template <typename T>
T* LazyInstance(T*& slot, ScriptingClass* klass, void (*load)(T*))
{
    if (slot == nullptr)
    {
        slot = reinterpret_cast<T*>(scripting_object_new(klass));
        load(slot);
    }
    return slot;
}

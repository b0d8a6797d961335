#pragma once
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// A managed engine object whose native side a recording fake stands in for: a destroyed one has no
// native address, and the fake then raises what the engine raises for it.
template <typename T>
T* NewRecordedEngineObject(ScriptingClass* klass, bool destroyed = false)
{
    auto* object = reinterpret_cast<VuruzEngine_Object*>(scripting_object_new(klass));
    object->m_CachedPtr = destroyed ? 0 : reinterpret_cast<intptr_t>(object);
    return reinterpret_cast<T*>(object);
}

inline void RequireLiveReceiver(ScriptingObject* receiver)
{
    if (receiver == nullptr || reinterpret_cast<VuruzEngine_Object*>(receiver)->m_CachedPtr == 0)
        RaiseCorlibException("System", "NullReferenceException", "");
}

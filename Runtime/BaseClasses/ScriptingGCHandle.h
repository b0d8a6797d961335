#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"

// A native object's hold on its managed wrapper. The handle itself belongs to the managed runtime
// (reached through ScriptingRuntimeHooks); with a strong handle the target is also cached here.
class ScriptingGCHandle
{
public:
    ScriptingGCHandle() : m_Handle(-1), m_Weakness(kGCHandleNone), m_Object(nullptr) {}
    ScriptingGCHandle(const ScriptingGCHandle&) = delete;
    ScriptingGCHandle& operator=(const ScriptingGCHandle&) = delete;

    // With a null object the handle stays -1.
    void Acquire(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness);
    // A weak handle keeps no copy of its target, so the collector may take it; it then reads null.
    void AcquireWeak(ScriptingObjectPtr object) { Acquire(object, kGCHandleWeak); }
    void AcquireStrong(ScriptingObjectPtr object) { Acquire(object, kGCHandleStrong); }
    // Frees the handle if any; afterwards handle -1, weakness none, no cached target.
    void Release();

    bool HasTarget() const { return m_Handle != -1; }
    int64_t GetHandle() const { return m_Handle; }
    ScriptingGCHandleWeakness GetWeakness() const { return m_Weakness; }
    // The cached target for strong handles, else the handle's current target.
    ScriptingObjectPtr Resolve() const;

private:
    int64_t m_Handle;
    ScriptingGCHandleWeakness m_Weakness;
    ScriptingObjectPtr m_Object;
};

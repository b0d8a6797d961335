#pragma once
#include <cstdint>

// A managed object as the object model sees it: an opaque pointer. Its layout is contractual: a
// 16-byte header, then (for engine objects) the "m_CachedPtr" field that points back to the native
// object.
struct ScriptingObject;
typedef ScriptingObject* ScriptingObjectPtr;

enum ScriptingGCHandleWeakness : int32_t
{
    kGCHandleNone = 0,
    kGCHandleWeak = 1,
    kGCHandleStrong = 2,
};

// The managed runtime stand-in installs these at its start-up. Every entry may be null: then no
// managed object exists and handles are never taken.
struct ScriptingRuntimeHooks
{
    // A new handle to the object (-1 when none could be made); freeHandle releases one.
    int64_t (*newHandle)(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness);
    void (*freeHandle)(int64_t handle);
    ScriptingObjectPtr (*getHandleTarget)(int64_t handle);
    // Whether the scripting manager exists yet: handles are released on unregistration only then.
    bool (*isScriptingManagerPresent)();
};

void SetScriptingRuntimeHooks(const ScriptingRuntimeHooks& hooks);
const ScriptingRuntimeHooks& GetScriptingRuntimeHooks();

// The byte offset of "m_CachedPtr" in a managed engine object: the third pointer-sized field.
constexpr uint32_t kManagedCachedPtrOffset = 2 * sizeof(void*);

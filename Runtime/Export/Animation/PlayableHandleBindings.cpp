/*
 * Lets scripts test a playable handle and ask for its type. Both calls unpack the managed value
 * into an HPlayable and leave the checking to the functions of PlayableHandleChecks.h.
 */
#include "Runtime/Director/Core/PlayableHandleChecks.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include <cstdint>

namespace
{
// The managed PlayableHandle's layout: {IntPtr m_Handle, int m_Version}.
struct ManagedHandleValue
{
    intptr_t handle;
    int32_t version;
};

HPlayable FromManaged(const void* managed)
{
    const ManagedHandleValue& value = *static_cast<const ManagedHandleValue*>(managed);
    HPlayable handle;
    // The node pointer is only copied, not followed, so a stale or null handle can be unpacked
    // before it is checked.
    handle.node = reinterpret_cast<DirectorHandleNode*>(value.handle);
    handle.version = value.version;
    return handle;
}
} // namespace

ScriptingBool InternalCalls::Playables_PlayableHandle_IsValid_Injected(void* self)
{
    return IsPlayableHandleValid(FromManaged(self));
}

ScriptingObjectPtr InternalCalls::Playables_PlayableHandle_GetPlayableType_Injected(void* self)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr type = GetPlayableTypeObject(FromManaged(self), &exception);
    // The callee reports a failure through the out parameter; it becomes a managed throw only
    // here.
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return type;
}

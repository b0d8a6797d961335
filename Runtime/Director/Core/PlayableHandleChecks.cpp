/*
 * Tells a stale handle from a null one, each with its own exception, before asking the node for
 * its class.
 */
#include "Runtime/Director/Core/PlayableHandleChecks.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

bool IsPlayableHandleValid(const HPlayable& handle)
{
    return handle.IsValid();
}

ScriptingObjectPtr GetPlayableTypeObject(const HPlayable& handle, ScriptingExceptionPtr* exception)
{
    if (!handle.IsValid() && !handle.IsNull())
    {
        *exception = CreateArgumentException("The Playable is invalid. It has either been Disposed or was never created.");
        return nullptr;
    }
    if (handle.IsNull())
    {
        *exception = CreateArgumentNullException("The Playable is null.");
        return nullptr;
    }
    // The handle is neither stale nor null here; a missing node or class still answers null, with
    // `exception` left as it was.
    Playable* node = handle.Get();
    ScriptingClassPtr klass = node != nullptr ? node->GetScriptingClass() : nullptr;
    return klass != nullptr ? scripting_class_get_type_object(klass) : nullptr;
}

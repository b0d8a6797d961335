#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"

ScriptingBool InternalCalls::Behaviour_get_enabled(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Behaviour>(self).GetEnabled() ? 1 : 0;
}

void InternalCalls::Behaviour_set_enabled(ScriptingObjectPtr self, ScriptingBool value)
{
    GetRequiredEngineObject<Behaviour>(self).SetEnabled(value != 0);
}

// Registered with its managers is what "active and enabled" means: the game object's activation
// and the enabled flag are both folded into it.
ScriptingBool InternalCalls::Behaviour_get_isActiveAndEnabled(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Behaviour>(self).IsAddedToManager() ? 1 : 0;
}

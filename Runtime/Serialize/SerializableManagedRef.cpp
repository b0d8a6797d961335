#include "Runtime/Serialize/SerializableManagedRef.h"
#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
SerializableManagedRef::RebuildMonoInstanceFunction s_RebuildMonoInstance = nullptr;
ScriptClassOfScriptFunction s_ScriptClassOfScript = nullptr;
} // namespace

void SerializableManagedRef::SetRebuildMonoInstanceFunction(RebuildMonoInstanceFunction function)
{
    s_RebuildMonoInstance = function;
}

void SerializableManagedRef::RebuildMonoInstance(Object& owner, ScriptingClass* scriptClass,
                                                 ScriptingObjectPtr instance, Object* script)
{
    if (s_RebuildMonoInstance != nullptr)
        s_RebuildMonoInstance(*this, owner, scriptClass, instance, script);
}

IManagedObjectHost* QueryObjectInterface(Object& object)
{
    // A cross-cast: hosting classes derive from both Object and the interface, so no per-class
    // table is needed.
    return dynamic_cast<IManagedObjectHost*>(&object);
}

void SetScriptClassOfScriptFunction(ScriptClassOfScriptFunction function)
{
    s_ScriptClassOfScript = function;
}

ScriptingClass* GetScriptClassOfScript(Object* script)
{
    return script != nullptr && s_ScriptClassOfScript != nullptr ? s_ScriptClassOfScript(*script) : nullptr;
}

#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"

class Object;
struct ScriptingClass;

// The managed reference embedded in an object that hosts a managed instance. This is the part the
// persistent manager needs: the script's instance ID, set when the object is produced, and the
// rebuild of the managed instance, which the scripting host installs (until then it only
// remembers the script).
class SerializableManagedRef
{
public:
    // (reference, owner, script class or null, existing managed instance or null, script or null)
    typedef void (*RebuildMonoInstanceFunction)(SerializableManagedRef& reference, Object& owner,
                                                ScriptingClass* scriptClass, ScriptingObjectPtr instance,
                                                Object* script);
    static void SetRebuildMonoInstanceFunction(RebuildMonoInstanceFunction function);

    SerializableManagedRef() : m_ScriptInstanceID(0) {}

    int32_t GetScriptInstanceID() const { return m_ScriptInstanceID; }
    void SetScriptInstanceID(int32_t instanceID) { m_ScriptInstanceID = instanceID; }

    void RebuildMonoInstance(Object& owner, ScriptingClass* scriptClass, ScriptingObjectPtr instance, Object* script);

private:
    int32_t m_ScriptInstanceID;
};

// Implemented by the classes that host a managed instance (MonoBehaviour): the embedded reference
// and the release of the managed instance.
class IManagedObjectHost
{
public:
    virtual SerializableManagedRef& GetManagedReference() = 0;
    virtual void ReleaseManagedInstance() = 0;

protected:
    ~IManagedObjectHost() = default;
};

// The object's host interface, or null when its class has none.
IManagedObjectHost* QueryObjectInterface(Object& object);
// The class of a script object (a MonoScript) for the rebuild, installed by the scripting host;
// without it every script gives no class.
typedef ScriptingClass* (*ScriptClassOfScriptFunction)(Object& script);
void SetScriptClassOfScriptFunction(ScriptClassOfScriptFunction function);
ScriptingClass* GetScriptClassOfScript(Object* script);

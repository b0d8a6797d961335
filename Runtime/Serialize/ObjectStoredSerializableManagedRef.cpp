/*
 * Forwards instance queries and stores to the owner's cached scripting object, so the class adds
 * no state of its own and one owner has one instance, however many such references ask for it.
 */
#include "Runtime/Serialize/ObjectStoredSerializableManagedRef.h"
#include "Runtime/BaseClasses/BaseObject.h"

bool ObjectStoredSerializableManagedRef::IsInstanceMissing(const Object& owner) const
{
    return !HasInstance(owner);
}

bool ObjectStoredSerializableManagedRef::HasInstance(const Object& owner) const
{
    return owner.HasCachedScriptingObject();
}

ScriptingObjectPtr ObjectStoredSerializableManagedRef::GetInstance(const Object& owner) const
{
    return owner.GetCachedScriptingObject();
}

void ObjectStoredSerializableManagedRef::SetInstance(Object& owner, ScriptingObjectPtr instance)
{
    owner.SetCachedScriptingObject(instance);
}

/*
 * Tells whether an object's managed class is a given class or derives from it, taking that class
 * from the script for a script host and from the scripting hooks for other objects.
 */
#include "Runtime/Misc/ObjectClassQueries.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"
#include "Runtime/Serialize/SerializableManagedRef.h"

namespace
{
ScriptingClassPtr ManagedClassOf(Object& object)
{
    if (IManagedObjectHost* host = QueryObjectInterface(object))
    {
        const MonoScriptCache* cache = host->GetManagedReference().GetScriptCache();
        // A host without a script cache yields null and so matches no class; it does not fall back
        // to its native type's class.
        return cache != nullptr ? cache->GetClass() : nullptr;
    }
    const ScriptingManagerHooks* hooks = GetScriptingManagerHooks();
    if (hooks == nullptr || hooks->getScriptingClassForNativeType == nullptr)
        return nullptr;
    return hooks->getScriptingClassForNativeType(object.GetType());
}
} // namespace

bool IsObjectOfManagedClass(Object* object, ScriptingClassPtr managedClass)
{
    if (object == nullptr || managedClass == nullptr)
        return false;
    ScriptingClassPtr objectClass = ManagedClassOf(*object);
    return objectClass != nullptr &&
           (objectClass == managedClass || scripting_class_is_subclass_of(objectClass, managedClass));
}

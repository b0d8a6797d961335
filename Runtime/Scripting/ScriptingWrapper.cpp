/*
 * Ties native objects to their managed wrappers, in both directions: the wrapper holds the native
 * address and the object holds a handle to the wrapper. A request first tries the object's handle
 * without a lock; failing that, it picks a managed class by walking up the native type chain,
 * makes an instance and binds it under the object creation lock. The instance ID functions first
 * turn the ID into an object and then take the same path. FindNativeTypeForScriptingClass goes the
 * other way, from a managed class to a native type.
 */
#include "Runtime/Scripting/ScriptingWrapper.h"
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"
#include "Runtime/ScriptingBackend/ScriptingClassQueries.h"

// The inline accessors in the header spell the offset out as two pointers, 16 bytes with 8-byte
// pointers, so a changed layout constant must stop the build here.
static_assert(kManagedCachedPtrOffset == 2 * sizeof(void*), "m_CachedPtr is the first field after the header");

namespace
{
// A live wrapper held by the object's handle record, or null.
ScriptingObjectPtr LiveWrapperOf(Object* object)
{
    return object->GetCachedScriptingObjectHandle().Resolve();
}

ScriptingClassPtr ClassRegisteredForNativeType(const Vuruz::Type* type)
{
    const ScriptingManagerHooks* hooks = GetScriptingManagerHooks();
    // Without the hook no class is found for any type, so no new wrapper is made, while existing
    // ones are still returned.
    if (hooks == nullptr || hooks->getScriptingClassForNativeType == nullptr)
        return nullptr;
    return hooks->getScriptingClassForNativeType(type);
}

ScriptingObjectPtr WrapperOrNullLocked(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}
} // namespace

int32_t GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    Object* object = GetCachedPtrFromScriptingWrapper(wrapper);
    return object != nullptr ? object->GetInstanceID() : 0;
}

namespace
{
// Out of line, so that finding an existing wrapper needs no frame for making one.
__attribute__((noinline)) ScriptingObjectPtr CreateScriptingWrapper(Object* object)
{
    if (object->RefusesScriptingWrapper())
        return nullptr;

    ScriptingClassPtr klass = nullptr;
    // Goes from the object's own type towards the root and takes the first registered class, so a
    // native type without a managed class gets the one of its nearest base. The walk stops before
    // Object itself.
    for (const Vuruz::Type* type = object->GetType(); type != nullptr && type != Object::GetStaticType();
         type = type->GetBaseClass())
    {
        klass = ClassRegisteredForNativeType(type);
        if (klass != nullptr)
            break;
    }
    // The manager's table falls back to Object's own class; a wrapper of bare VuruzEngine.Object is
    // never made.
    if (klass == nullptr || klass == ClassRegisteredForNativeType(Object::GetStaticType()))
        return nullptr;
    // The result may be a wrapper that another thread bound in the meantime, not the instance made
    // in this call.
    return scripting_object_new_bound(klass, object);
}
} // namespace

ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    // Without the lock: a strong handle caches its target, so an existing wrapper costs no call.
    if (ScriptingObjectPtr existing = LiveWrapperOf(object))
        return existing;
    return CreateScriptingWrapper(object);
}

ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object* object)
{
    // The earlier look at the handle ran without the lock, so it has to be repeated here;
    // otherwise two threads could each bind a wrapper to one object.
    LockObjectCreation();
    ScriptingObjectPtr bound = LiveWrapperOf(object);
    if (bound == nullptr)
    {
        // The native address goes in first, so the wrapper already points at its object when the
        // object's handle begins to give it out.
        SetCachedPtrOfScriptingWrapper(wrapper, object);
        object->SetCachedScriptingObject(wrapper);
        bound = wrapper;
    }
    UnlockObjectCreation();
    // When the object already had a live wrapper, the one passed in is left untouched, so callers
    // must go on with the returned wrapper and drop their own.
    return bound;
}

ScriptingObjectPtr scripting_object_new_bound(ScriptingClassPtr klass, Object* object)
{
    ScriptingObjectPtr wrapper = scripting_object_new(klass);
    if (wrapper == nullptr)
        return nullptr;
    // Two threads racing for the first wrapper both get the one that was bound.
    return BindScriptingWrapper(wrapper, object);
}

ScriptingObjectPtr scripting_object_new_bound_and_construct(ScriptingClassPtr klass, Object* object,
                                                            ScriptingExceptionPtr* exception)
{
    // Cleared before anything can fail, so a null result does not leave an old exception in the
    // caller's slot.
    if (exception != nullptr)
        *exception = nullptr;
    ScriptingObjectPtr wrapper = scripting_object_new_bound(klass, object);
    if (wrapper == nullptr)
        return nullptr;
    // The lookup asks for an instance constructor with zero parameters. A class without one still
    // gives a bound wrapper, only with no constructor run.
    ScriptingMethodPtr constructor =
        scripting_class_get_method_from_name_ex(klass, ".ctor", 0, kMethodFilterInstanceOnly, nullptr);
    if (constructor != nullptr)
        scripting_method_invoke(constructor, wrapper, nullptr, exception);
    return wrapper;
}

ScriptingObjectPtr GetScriptingWrapperForInstanceIDFast(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return WrapperOrNullLocked(InstanceIDToObject(instanceID));
}

ScriptingObjectPtr GetScriptingWrapperForInstanceID(int32_t instanceID, uint32_t transferFlags)
{
    // Only this one bit is looked at; when it is clear, the request takes the ordinary path, which
    // may load the object.
    if ((transferFlags & kTransferFlagNoLoadingOutsideLock) == 0)
        return GetScriptingWrapperForInstanceIDFast(instanceID);
    if (instanceID == 0)
        return nullptr;

    // The lock covers the lookup and the making of the wrapper together. BindScriptingWrapper
    // takes the same lock again inside, so it must allow nested use by one thread.
    LockObjectCreation();
    Object* object = InstanceIDToObjectMap::find(instanceID);
    if (object != nullptr)
    {
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
        UnlockObjectCreation();
        return wrapper;
    }
    // Released before the hook runs, so the persistent manager is not called with this function's
    // hold on the lock.
    UnlockObjectCreation();

    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    if (hooks.preallocateObject == nullptr)
        return nullptr;
    return WrapperOrNullLocked(hooks.preallocateObject(instanceID));
}

ScriptingObjectPtr GetScriptingWrapperForInstanceIDShim(int32_t instanceID, ScriptingClassPtr klass, void*,
                                                        uint32_t transferFlags)
{
    // The class check comes after the wrapper was obtained, so a mismatch still leaves the object
    // with its wrapper; only this caller gets null.
    ScriptingObjectPtr wrapper = GetScriptingWrapperForInstanceID(instanceID, transferFlags);
    // Stored bytes may name an object of any class: a field of another class must not hold it, or
    // the field's code would take one engine object for another.
    if (wrapper != nullptr && klass != nullptr && !ScriptingClassIsOrDerivesFrom(scripting_object_get_class(wrapper), klass))
        return nullptr;
    return wrapper;
}

const Vuruz::Type* FindNativeTypeForScriptingClass(ScriptingClassPtr klass)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    if (!ScriptingClassIsOrDerivesFrom(klass, core.object))
        return nullptr;
    // Separates script classes from classes built into the engine; the native type found below
    // must fall on the same side.
    const bool classIsScript = ScriptingClassIsOrDerivesFrom(klass, core.monoBehaviour) || ScriptingClassIsOrDerivesFrom(klass, core.scriptableObject);

    // Tries the simple name of the class, then of each parent. A script class Foo deriving from
    // MonoBehaviour has no matching type under its own name, so the next step finds the native
    // MonoBehaviour.
    for (ScriptingClassPtr current = klass; current != nullptr; current = scripting_class_get_parent(current))
    {
        const char* name = scripting_class_get_name(current);
        const char* namespaze = scripting_class_get_namespace(current);
        // Both kinds of script object share the native type MonoBehaviour, so the managed
        // ScriptableObject is looked up under that name.
        if (std::strcmp(name, "ScriptableObject") == 0 && namespaze != nullptr && std::strcmp(namespaze, "VuruzEngine") == 0)
            name = "MonoBehaviour";
        const Vuruz::Type* type = Vuruz::Type::FindTypeByName(name);
        // A matching name is not enough: a script class that happens to be called Camera must not
        // get an engine type of that name, which does not derive from MonoBehaviour. The walk then
        // goes on to the parent.
        if (type != nullptr && type->IsDerivedFrom(&TypeRecords::MonoBehaviour) == classIsScript)
            return type;
        // Tested after the lookup, so the root class has its own name tried before the walk ends.
        if (current == core.object)
            break;
    }
    return nullptr;
}

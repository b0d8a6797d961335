/*
 * Creates the native half of managed script objects. CreateInstance-style calls arrive with a type
 * and get back a new instance; an object made with "new" arrives as itself, draws a warning and is
 * then bound to a native object all the same. Both routes meet in CreateScriptObject.
 */
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// A native script object with a new instance id, given the class's script and bound to the
// instance (or a new one when none is given), then awakened. Null when the class is refused.
MonoBehaviour* CreateScriptObject(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    Object* object =
        Produce(MonoBehaviour::GetStaticType(), MonoBehaviour::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    if (!SetScriptFromClass(behaviour->GetManagedReference(), *behaviour, klass, instance))
    {
        // The object already exists at this point, so a refused class must destroy it or it would
        // linger without a script.
        DestroyObjectChecked(behaviour, false);
        return nullptr;
    }
    // Has to follow SetScriptFromClass, so that awakening finds the script and its instance in
    // place.
    FinishCreatedObject(*behaviour, true);
    return behaviour;
}
} // namespace

void InternalCalls::ScriptableObject_CreateScriptableObject(ScriptingObjectPtr self)
{
    // A cached pointer means the instance already has its native object; going on would bind a
    // second one to it.
    if (self == nullptr || GetCachedPtrFromScriptingWrapper(self) != nullptr)
        return;
    ScriptingClassPtr klass = scripting_object_get_class(self);
    const char* namespaze = scripting_class_get_namespace(klass);
    const char* name = scripting_class_get_name(klass);
    // Class Item in namespace Game is reported as "Game.Item" and then "new Item"; an empty
    // namespace drops the dot as well.
    DebugStringToFile(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead "
                                   "of new %s.",
                                   namespaze, namespaze[0] != '\0' ? "." : "", name, name)
                          .c_str(),
                      __FILE__, __LINE__, kLogModeScriptingWarning);
    // The result can be ignored, since on success the caller's own instance is the one that was
    // bound.
    CreateScriptObject(klass, self);
}

ScriptingObjectPtr InternalCalls::ScriptableObject_CreateScriptableObjectInstanceFromType(ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = type != nullptr ? scripting_class_from_reflection_type(type) : nullptr;
    if (klass == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = CreateScriptObject(klass, nullptr);
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

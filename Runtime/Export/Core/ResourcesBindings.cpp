/*
 * Finds, loads and unloads assets for managed code. A load normalises the path, asks the resource
 * manager hooks for the instance ids stored under it, and walks them until an object or one of its
 * components fits the requested type. The hooks may be absent, in which case loads return null
 * rather than fail. Searching and unloading go straight to the engine's scripting rules.
 */
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/Core/GameObjectBindings.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Misc/ResourceManagerHooks.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectRules.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// Resource paths are kept with forward slashes and in ASCII lower case.
core::string ToResourcePath(const core::string& path)
{
    core::string result(path);
    // For example, "Textures\Hero" becomes "textures/hero"; the length never changes, so the copy
    // is edited in place.
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = result[i] == '\\' ? '/' : ToLowerAscii(result[i]);
    return result;
}

bool IsOfClass(ScriptingObjectPtr wrapper, ScriptingClassPtr klass)
{
    ScriptingClassPtr own = scripting_object_get_class(wrapper);
    // Accepts the class itself or one derived from it, so a request for a base type is met by any
    // subclass.
    return own == klass || scripting_class_has_parent(own, klass);
}
} // namespace

ScriptingArrayPtr InternalCalls::Resources_FindObjectsOfTypeAll(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, kFindAnyObject);
}

ScriptingObjectPtr InternalCalls::Resources_Load(ScriptingStringPtr path, ScriptingObjectPtr systemTypeInstance)
{
    if (systemTypeInstance == nullptr)
        scripting_raise_exception(CreateArgumentNullException("systemTypeInstance"));
    // Used to test the wrapper's own class below; the component lookup takes the reflection type
    // itself.
    ScriptingClassPtr klass = scripting_class_from_reflection_type(systemTypeInstance);
    ScriptingStringArgument pathArgument(path);
    const core::string resourcePath = ToResourcePath(pathArgument.ToUTF8());

    const ResourceManagerHooks& hooks = GetResourceManagerHooks();
    if (hooks.getPathRange == nullptr)
        return nullptr;
    std::vector<int32_t> instanceIDs;
    hooks.getPathRange(resourcePath, instanceIDs);
    // One path may hold several objects of different types. The first fit in the hook's order
    // wins, and later entries are then not loaded.
    for (int32_t instanceID : instanceIDs)
    {
        // An entry without an object is skipped, and loads nothing.
        if (!IsInstanceIDLoadedOrLoadable(instanceID))
            continue;
        // The dependencies load before the object: read first, its references would resolve to
        // objects not there yet.
        if (hooks.preloadDependencies != nullptr)
            hooks.preloadDependencies(instanceID);
        Object* object = InstanceIDToObject(instanceID);
        // Passing the earlier check does not promise an object, so a load that yields nothing
        // moves on to the next entry.
        if (object == nullptr)
            continue;
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
        if (wrapper != nullptr && IsOfClass(wrapper, klass))
            return wrapper;
        // A prefab answers for the components on its root.
        if (object->Is<GameObject>())
            if (ScriptingObjectPtr component =
                    GameObjectBindings::GetComponentFromType(static_cast<GameObject&>(*object), systemTypeInstance))
                return component;
    }
    // Reached when the path has no entries or none fits the type; both look the same to the
    // caller.
    return nullptr;
}

ScriptingObjectPtr InternalCalls::Resources_GetBuiltinResource(ScriptingObjectPtr type, ScriptingStringPtr path)
{
    if (type == nullptr)
        scripting_raise_exception(CreateArgumentNullException("type"));
    ScriptingStringArgument name(path);
    const ResourceManagerHooks& hooks = GetResourceManagerHooks();
    // Unlike in Resources_Load, the name is not normalised: its case and slashes reach the hook as
    // written.
    return hooks.getBuiltinResource != nullptr ? hooks.getBuiltinResource(type, name.ToUTF8()) : nullptr;
}

void InternalCalls::Resources_UnloadAsset(ScriptingObjectPtr assetToUnload)
{
    Scripting::UnloadAssetFromScripting(GetOptionalEngineObject(assetToUnload));
}

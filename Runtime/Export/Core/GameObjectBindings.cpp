#include "Runtime/Export/Core/GameObjectBindings.h"
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Export/Core/ComponentFastPathDestination.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ComponentQuery.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
ComponentQuery SingleQuery(GameObject& gameObject, ScriptingObjectPtr type)
{
    ComponentQuery query = {};
    query.gameObject = &gameObject;
    query.type = type;
    query.resultList = nullptr;
    query.recursive = false;
    query.single = true;
    query.includeInactive = true;
    query.direction = ComponentQuery::kChildren;
    query.typedResult = true;
    return query;
}

// A class of the managed API that derives from MonoBehaviour is added as a script on the native
// MonoBehaviour; the scripting manager gets a script for it first when it has none.
Vuruz::Component* AddScriptComponent(GameObject& gameObject, ScriptingClassPtr klass, core::string& error)
{
    if (GetMonoManagerPtr() != nullptr && FindMonoScriptForClass(klass) == nullptr)
        CreateMonoScriptForClass(klass);
    return AddComponent(gameObject, &TypeRecords::MonoBehaviour, klass, &error);
}

[[noreturn]] void RaiseTagException(const ScriptingExceptionRequest& request)
{
    if (request.kind == ScriptingExceptionRequest::kArgumentException)
        RaiseArgumentException("%s", request.message.c_str());
    scripting_raise_exception(CreateVuruzExceptionFormat("%s", request.message.c_str()));
}
} // namespace

namespace GameObjectBindings
{
ScriptingObjectPtr GetComponentFromType(GameObject& gameObject, ScriptingObjectPtr type)
{
    return GetComponentsImplementationRaising(SingleQuery(gameObject, type));
}

ScriptingObjectPtr GetComponentFastPath(GameObject& gameObject, ScriptingObjectPtr type)
{
    return ::GetComponentFastPath(gameObject, type);
}

ScriptingObjectPtr GetComponentInChildren(GameObject& gameObject, ScriptingObjectPtr type, bool includeInactive)
{
    ComponentQuery query = SingleQuery(gameObject, type);
    query.recursive = true;
    query.includeInactive = includeInactive;
    query.direction = ComponentQuery::kChildren;
    return GetComponentsImplementationRaising(query);
}

ScriptingObjectPtr GetComponentInParent(GameObject& gameObject, ScriptingObjectPtr type)
{
    ComponentQuery query = SingleQuery(gameObject, type);
    query.recursive = true;
    query.includeInactive = false;
    query.direction = ComponentQuery::kParents;
    return GetComponentsImplementationRaising(query);
}

ScriptingArrayPtr GetComponentsInternal(GameObject& gameObject, ScriptingObjectPtr type,
                                        bool useSearchTypeAsArrayReturnType, bool recursive, bool includeInactive,
                                        bool reverse, ScriptingObjectPtr resultList)
{
    ComponentQuery query = SingleQuery(gameObject, type);
    query.single = false;
    query.resultList = resultList;
    query.typedResult = useSearchTypeAsArrayReturnType;
    query.recursive = recursive;
    query.includeInactive = includeInactive;
    query.direction = reverse ? ComponentQuery::kParents : ComponentQuery::kChildren;
    return reinterpret_cast<ScriptingArrayPtr>(GetComponentsImplementationRaising(query));
}

ScriptingObjectPtr AddComponentWithType(GameObject& gameObject, ScriptingObjectPtr componentType)
{
    ScriptingClassPtr klass = componentType != nullptr ? scripting_class_from_type_object(componentType) : nullptr;
    if (klass == nullptr)
    {
        WarningStringObject("AddComponent asking for invalid type", gameObject.GetInstanceID());
        return nullptr;
    }
    ScriptingClassPtr monoBehaviour = GetCoreScriptingClasses().monoBehaviour;
    if (klass == monoBehaviour)
    {
        ErrorString("AddComponent with MonoBehaviour is not allowed. Create a class that derives from MonoBehaviour "
                    "and add it instead.");
        return nullptr;
    }

    core::string error(kMemTempAlloc);
    Vuruz::Component* added = nullptr;
    if (monoBehaviour != nullptr && scripting_class_has_parent(klass, monoBehaviour))
        added = AddScriptComponent(gameObject, klass, error);
    else
    {
        const char* className = scripting_class_get_name(klass);
        const Vuruz::Type* type = Vuruz::Type::FindTypeByName(className);
        if (type == nullptr)
        {
            core::string message =
                Format("AddComponent asking for \"%s\" which is not a Vuruz engine type.", className);
            WarningStringObject(message.c_str(), gameObject.GetInstanceID());
            return nullptr;
        }
        added = AddComponent(gameObject, type, nullptr, &error);
    }
    if (added != nullptr)
        return GetOrCreateScriptingWrapper(added);
    if (!error.empty())
        DebugStringToFile(error.c_str(), __FILE__, __LINE__, kLogModeLog, gameObject.GetInstanceID());
    return nullptr;
}

ScriptingObjectPtr GetTransform(GameObject& gameObject)
{
    return gameObject.GetComponentCount() != 0 ? GetOrCreateScriptingWrapper(&gameObject.GetComponentAtIndex(0))
                                               : nullptr;
}

ScriptingArrayPtr FindGameObjectsWithTag(const core::string& tag)
{
    ScriptingExceptionRequest request;
    const int32_t index = TagFromString(tag.c_str(), request);
    if (request.kind != ScriptingExceptionRequest::kNone)
        RaiseTagException(request);
    ScriptingClassPtr elementClass = GetCoreScriptingClasses().gameObject;
    dynamic_array<GameObject*> found(kMemTempAlloc);
    if (index != 0)
        FindGameObjectsWithTag(static_cast<uint16_t>(index), found);
    else if (ActiveGameObjectLists* lists = GetActiveGameObjectLists())
    {
        // The object model's search walks the tagged list only; "Untagged" objects live in the other.
        for (ListNode<GameObject>* node = lists->untagged.GetNext(); node != &lists->untagged; node = node->GetNext())
            found.push_back(node->GetData());
    }
    return CreateScriptingArrayOfWrappers(reinterpret_cast<Object* const*>(found.data()), found.size(), elementClass);
}

void Internal_CreateGameObject(ScriptingObjectPtr self, const char* name)
{
    GameObject& gameObject =
        CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", static_cast<const char*>(nullptr));
    // The constructor always passes itself; binding a null wrapper would write through null.
    if (self != nullptr)
        BindScriptingWrapper(self, &gameObject);
}

ScriptingObjectPtr Find(const core::string& path)
{
    Transform* transform = FindGameObjectByPath(path);
    return transform != nullptr ? GetOrCreateScriptingWrapper(transform->GetGameObjectPtr()) : nullptr;
}

int32_t GetScene(GameObject& gameObject)
{
    // Only the scene that holds the root: unlike the object model's look-up, no fall-back to the active scene.
    const TransformHierarchyHooks& hooks = GetTransformHierarchyHooks();
    Vuruz::Component* transform = gameObject.QueryComponentByType(&TypeRecords::Transform);
    int32_t handle =
        transform != nullptr && hooks.getRootSceneHandle != nullptr ? hooks.getRootSceneHandle(transform) : -1;
    return handle != -1 ? handle : 0;
}
} // namespace GameObjectBindings

ScriptingObjectPtr InternalCalls::GameObject_GetComponent(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    return GameObjectBindings::GetComponentFromType(GetRequiredEngineObject<GameObject>(self), type);
}

void InternalCalls::GameObject_GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type,
                                                    intptr_t oneFurtherThanResultValue)
{
    GameObject& gameObject = GetRequiredEngineObject<GameObject>(self);
    ScriptingObjectPtr& destination = GetComponentFastPathDestination(oneFurtherThanResultValue);
    destination = GameObjectBindings::GetComponentFastPath(gameObject, type);
}

ScriptingObjectPtr InternalCalls::GameObject_GetComponentInChildren(ScriptingObjectPtr self, ScriptingObjectPtr type,
                                                                    ScriptingBool includeInactive)
{
    return GameObjectBindings::GetComponentInChildren(GetRequiredEngineObject<GameObject>(self), type,
                                                      includeInactive != 0);
}

ScriptingObjectPtr InternalCalls::GameObject_GetComponentInParent(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    return GameObjectBindings::GetComponentInParent(GetRequiredEngineObject<GameObject>(self), type);
}

ScriptingArrayPtr InternalCalls::GameObject_GetComponentsInternal(ScriptingObjectPtr self, ScriptingObjectPtr type,
                                                                  ScriptingBool useSearchTypeAsArrayReturnType,
                                                                  ScriptingBool recursive,
                                                                  ScriptingBool includeInactive, ScriptingBool reverse,
                                                                  ScriptingObjectPtr resultList)
{
    return GameObjectBindings::GetComponentsInternal(GetRequiredEngineObject<GameObject>(self), type,
                                                     useSearchTypeAsArrayReturnType != 0, recursive != 0,
                                                     includeInactive != 0, reverse != 0, resultList);
}

ScriptingObjectPtr InternalCalls::GameObject_Internal_AddComponentWithType(ScriptingObjectPtr self,
                                                                           ScriptingObjectPtr componentType)
{
    return GameObjectBindings::AddComponentWithType(GetRequiredEngineObject<GameObject>(self), componentType);
}

ScriptingObjectPtr InternalCalls::GameObject_get_transform(ScriptingObjectPtr self)
{
    return GameObjectBindings::GetTransform(GetRequiredEngineObject<GameObject>(self));
}

int32_t InternalCalls::GameObject_get_layer(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(GetRequiredEngineObject<GameObject>(self).GetLayer());
}

void InternalCalls::GameObject_set_layer(ScriptingObjectPtr self, int32_t layer)
{
    // Unsigned, so a negative layer is out of range too.
    GetRequiredEngineObject<GameObject>(self).SetLayer(static_cast<uint32_t>(layer));
}

void InternalCalls::GameObject_SetActive(ScriptingObjectPtr self, ScriptingBool value)
{
    GetRequiredEngineObject<GameObject>(self).SetActive(value != 0);
}

ScriptingBool InternalCalls::GameObject_get_activeSelf(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<GameObject>(self).IsSelfActive() ? 1 : 0;
}

ScriptingBool InternalCalls::GameObject_get_activeInHierarchy(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<GameObject>(self).IsActive() ? 1 : 0;
}

ScriptingArrayPtr InternalCalls::GameObject_FindGameObjectsWithTag(ScriptingStringPtr tag)
{
    ScriptingStringArgument name(tag);
    return GameObjectBindings::FindGameObjectsWithTag(name.ToUTF8());
}

void InternalCalls::GameObject_SendMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                           ScriptingObjectPtr value, int32_t)
{
    GameObject& gameObject = GetRequiredEngineObject<GameObject>(self);
    ScriptingStringArgument name(methodName);
    Scripting::SendScriptingMessage(gameObject, name.ToUTF8().c_str(), value);
}

void InternalCalls::GameObject_BroadcastMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                                ScriptingObjectPtr parameter, int32_t)
{
    GameObject& gameObject = GetRequiredEngineObject<GameObject>(self);
    ScriptingStringArgument name(methodName);
    Scripting::BroadcastScriptingMessage(gameObject, name.ToUTF8().c_str(), parameter);
}

void InternalCalls::GameObject_Internal_CreateGameObject(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    ScriptingStringArgument text(name);
    GameObjectBindings::Internal_CreateGameObject(self, text.IsNull() ? nullptr : text.ToUTF8().c_str());
}

ScriptingObjectPtr InternalCalls::GameObject_Find(ScriptingStringPtr name)
{
    ScriptingStringArgument path(name);
    return GameObjectBindings::Find(path.ToUTF8());
}

void InternalCalls::GameObject_get_scene_Injected(ScriptingObjectPtr self, void* sceneOut)
{
    const int32_t handle = GameObjectBindings::GetScene(GetRequiredEngineObject<GameObject>(self));
    std::memcpy(sceneOut, &handle, sizeof(handle));
}

/*
 * Answers script calls on a component by going through the game object that owns it: its
 * transform, its wrapper, component searches and messages. Each call first resolves the managed
 * object to a native component, then fetches the owner, which may be null. The calls differ in how
 * they treat a missing owner: some raise an exception of their own, others pass the null on.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/Core/ComponentFastPathDestination.h"
#include "Runtime/Export/Core/GameObjectBindings.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Mono/ComponentQuery.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"

namespace
{
// The owner of a component that must have one: else NullReferenceException with an empty message.
GameObject& GetRequiredGameObject(Vuruz::Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseNullReferenceException();
    return *gameObject;
}
} // namespace

ScriptingObjectPtr InternalCalls::Component_get_transform(ScriptingObjectPtr self)
{
    Vuruz::Component& component = GetRequiredEngineObject<Vuruz::Component>(self);
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        scripting_raise_exception(CreateVuruzExceptionFormat("The component is not attached to any game object!"));
    return GameObjectBindings::GetTransform(*gameObject);
}

ScriptingObjectPtr InternalCalls::Component_get_gameObject(ScriptingObjectPtr self)
{
    // A missing owner is not refused here; the null pointer goes to the wrapper function, and its
    // result is returned.
    return GetOrCreateScriptingWrapper(GetRequiredEngineObject<Vuruz::Component>(self).GetGameObjectPtr());
}

void InternalCalls::Component_GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type,
                                                   intptr_t oneFurtherThanResultValue)
{
    Vuruz::Component& component = GetRequiredEngineObject<Vuruz::Component>(self);
    // The address is checked before the owner is fetched, so a refused address leaves the slot
    // untouched.
    ScriptingObjectPtr& destination = GetComponentFastPathDestination(oneFurtherThanResultValue);
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        // Cleared before the raise, so the slot can't still show the result of an earlier call.
        destination = nullptr;
        RaiseNullReferenceException();
    }
    destination = GameObjectBindings::GetComponentFastPath(*gameObject, type);
}

void InternalCalls::Component_GetComponentsForListInternal(ScriptingObjectPtr self, ScriptingObjectPtr searchType,
                                                           ScriptingObjectPtr resultList)
{
    Vuruz::Component& component = GetRequiredEngineObject<Vuruz::Component>(self);
    // The braces give every field a defined value, including those not assigned below.
    ComponentQuery query = {};
    query.gameObject = component.GetGameObjectPtr();
    query.type = searchType;
    query.resultList = resultList;
    query.recursive = false;
    query.single = false;
    query.includeInactive = true;
    query.direction = ComponentQuery::kChildren;
    query.typedResult = true;
    GetComponentsImplementationRaising(query);
}

// The unnamed last argument is ignored: whatever a script passes there, the message is sent the
// same way.
void InternalCalls::Component_SendMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                          ScriptingObjectPtr value, int32_t)
{
    GameObject& gameObject = GetRequiredGameObject(GetRequiredEngineObject<Vuruz::Component>(self));
    // Kept as a named local because the message call uses a pointer into its converted text.
    ScriptingStringArgument name(methodName);
    Scripting::SendScriptingMessage(gameObject, name.ToUTF8().c_str(), value);
}

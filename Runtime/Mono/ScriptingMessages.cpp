#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptMethodCache.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/DynamicArray.h"

bool Scripting::SendScriptingMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActive())
        return false;
    if ((GetDisallowedCallbacks() & kWarnOnSendMessage) != 0)
        WarningString("SendMessage cannot be called during Awake, CheckConsistency, or OnValidate.");
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool sent = false;
    // A receiver may add or remove components, so the count is read anew for every step.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vuruz::Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.Is<MonoBehaviour>())
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
        if (!IsManagedInstanceAlive(behaviour.GetInstance()))
            continue;
        ScriptingMethodPtr method = GetScriptMethodByName(behaviour.GetClass(), methodName);
        if (method == nullptr)
            continue;
        behaviour.CallMethodOrStartCoroutine(method, argument);
        sent = true;
        if (InstanceIDToObjectMap::find(gameObjectID) == nullptr)
            return true;
    }
    return sent;
}

bool Scripting::BroadcastScriptingMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool sent = SendScriptingMessage(gameObject, methodName, argument);
    Object* self = InstanceIDToObjectMap::find(gameObjectID);
    if (self == nullptr)
        return sent;
    Transform* transform = static_cast<GameObject*>(self)->QueryComponent<Transform>();
    if (transform == nullptr)
        return sent;
    // Receivers may reparent or destroy children, so the walk goes by the ids taken before it.
    dynamic_array<int32_t> children(kMemTempAlloc);
    children.reserve(transform->GetChildrenCount());
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            children.push_back(child->GetInstanceID());
    for (int32_t childID : children)
    {
        Object* child = InstanceIDToObjectMap::find(childID);
        if (child != nullptr && child->Is<GameObject>())
            sent = BroadcastScriptingMessage(*static_cast<GameObject*>(child), methodName, argument) || sent;
    }
    return sent;
}

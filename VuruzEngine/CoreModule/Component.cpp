#include "VuruzEngine/CoreModule/Component.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/GameObject.h"

// The list that GetComponents fills.
VO2ROD_MANAGED_TYPE(VuruzEngine_Component*, "VuruzEngine.Component", VuruzEngine_Component);

namespace
{
ScriptingObject* Self(VuruzEngine_Component* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

VuruzEngine_GameObject* RequiredGameObject(VuruzEngine_Component* self)
{
    ScriptingObject* gameObject = Component_get_gameObject(self);
    if (gameObject == nullptr)
        scripting_raise_exception(
            scripting_exception_from_name_msg(scripting_get_corlib(), "System", "NullReferenceException", ""));
    return reinterpret_cast<VuruzEngine_GameObject*>(gameObject);
}

void Component_SendMessage_Options(VuruzEngine_Component* self, ScriptingString* methodName, int32_t options)
{
    Component_SendMessage(self, methodName, options);
}

void Component_SendMessage_ValueOptions(VuruzEngine_Component* self, ScriptingString* methodName,
                                        ScriptingObject* value, int32_t options)
{
    Component_SendMessage(self, methodName, value, options);
}

void Component_GetComponentsForListInternal(VuruzEngine_Component* self, ScriptingObject* type, ScriptingObject* results)
{
    Binding::Component_GetComponentsForListInternal::Call(Self(self), type, results);
}
} // namespace

ScriptingObject* Component_get_transform(VuruzEngine_Component* self)
{
    return Binding::Component_get_transform::Call(Self(self));
}

ScriptingObject* Component_get_gameObject(VuruzEngine_Component* self)
{
    return Binding::Component_get_gameObject::Call(Self(self));
}

ScriptingObject* Component_GetComponent(VuruzEngine_Component* self, ScriptingObject* type)
{
    return GameObject_GetComponent(RequiredGameObject(self), type);
}

ScriptingObject* Component_GetComponentInChildren(VuruzEngine_Component* self, ScriptingObject* type,
                                                  bool includeInactive)
{
    return GameObject_GetComponentInChildren(RequiredGameObject(self), type, includeInactive);
}

ScriptingObject* Component_GetComponentInParent(VuruzEngine_Component* self, ScriptingObject* type)
{
    return GameObject_GetComponentInParent(RequiredGameObject(self), type);
}

void Component_GetComponents(VuruzEngine_Component* self, ScriptingObject* type, ScriptingObject* results)
{
    Component_GetComponentsForListInternal(self, type, results);
}

void Component_SendMessage(VuruzEngine_Component* self, ScriptingString* methodName, int32_t options)
{
    Component_SendMessage(self, methodName, nullptr, options);
}

void Component_SendMessage(VuruzEngine_Component* self, ScriptingString* methodName, ScriptingObject* value,
                           int32_t options)
{
    Binding::Component_SendMessage::Call(Self(self), methodName, value, options);
}

void DescribeComponentMembers(ClassBuilder& builder)
{
    constexpr uint32_t kPublic = kMethodAttrPublic;
    constexpr uint32_t kAccessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_transform", Component_get_transform, "VuruzEngine.Transform", "", kAccessor);
    VO2ROD_METHOD("get_gameObject", Component_get_gameObject, "VuruzEngine.GameObject", "", kAccessor);
    VO2ROD_METHOD("GetComponent", Component_GetComponent, "VuruzEngine.Component", "System.Type", kPublic);
    VO2ROD_METHOD("GetComponentInChildren", Component_GetComponentInChildren, "VuruzEngine.Component",
                  "System.Type,System.Boolean", kPublic);
    VO2ROD_METHOD("GetComponentInParent", Component_GetComponentInParent, "VuruzEngine.Component", "System.Type",
                  kPublic);
    (void)ListRecords<VuruzEngine_Component*>::ListClass();
    VO2ROD_METHOD("GetComponents", Component_GetComponents, "System.Void",
                  "System.Type,System.Collections.Generic.List`1<VuruzEngine.Component>", kPublic);
    VO2ROD_METHOD("GetComponentsForListInternal", Component_GetComponentsForListInternal, "System.Void",
                  "System.Type,System.Object", kMethodAttrPrivate);
    VO2ROD_METHOD("SendMessage", Component_SendMessage_Options, "System.Void",
                  "System.String,VuruzEngine.SendMessageOptions", kPublic);
    VO2ROD_METHOD("SendMessage", Component_SendMessage_ValueOptions, "System.Void",
                  "System.String,System.Object,VuruzEngine.SendMessageOptions", kPublic);
}

/*
 * Implements the managed GameObject members as thin calls into the engine's bindings and lists
 * them for the scripting runtime. Each forwarding function passes the object as a plain scripting
 * reference and turns booleans into 0 or 1 on the way in and back on the way out. The constructors
 * share one native creation call, after which the longest form adds its components one by one.
 * DescribeGameObjectMembers ties the managed names and signatures to these functions, including
 * those kept private to this unit.
 */
#include "VuruzEngine/CoreModule/GameObject.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"

namespace
{
ScriptingObject* Self(VuruzEngine_GameObject* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// Declared noreturn so that callers can use it as a guard and go on as if the reference were
// valid.
[[noreturn]] void ThrowNullReference()
{
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "NullReferenceException", ""));
}

} // namespace

void GameObject_SetActive(VuruzEngine_GameObject* self, bool value)
{
    Binding::GameObject_SetActive::Call(Self(self), value ? 1 : 0);
}

bool GameObject_get_activeSelf(VuruzEngine_GameObject* self)
{
    // The binding answers with an integer, and any nonzero value counts as true.
    return Binding::GameObject_get_activeSelf::Call(Self(self)) != 0;
}

namespace
{
ScriptingArray* GameObject_FindGameObjectsWithTag(ScriptingString* tag)
{
    return Binding::GameObject_FindGameObjectsWithTag::Call(tag);
}

void GameObject_SendMessage(VuruzEngine_GameObject* self, ScriptingString* methodName, ScriptingObject* value,
                            int32_t options)
{
    Binding::GameObject_SendMessage::Call(Self(self), methodName, value, options);
}

void GameObject_BroadcastMessage(VuruzEngine_GameObject* self, ScriptingString* methodName, ScriptingObject* value,
                                 int32_t options)
{
    Binding::GameObject_BroadcastMessage::Call(Self(self), methodName, value, options);
}

// Shared by all the constructors and also registered as a managed method. The wrapper in self must
// already be allocated; this call only has the engine create the object for it.
void GameObject_Internal_CreateGameObject(VuruzEngine_GameObject* self, ScriptingString* name)
{
    Binding::GameObject_Internal_CreateGameObject::Call(Self(self), name);
}

// The constructors are overloads in C++, so each gets a distinctly named forwarder that the member
// table can refer to.
void GameObject_ctor_Default(VuruzEngine_GameObject* self)
{
    GameObject_ctor(self);
}

void GameObject_ctor_Name(VuruzEngine_GameObject* self, ScriptingString* name)
{
    GameObject_ctor(self, name);
}

void GameObject_ctor_NameComponents(VuruzEngine_GameObject* self, ScriptingString* name, ScriptingArray* components)
{
    GameObject_ctor(self, name, components);
}
} // namespace

ScriptingObject* GameObject_Find(ScriptingString* name)
{
    return Binding::GameObject_Find::Call(name);
}

int32_t GameObject_get_layer(VuruzEngine_GameObject* self)
{
    return Binding::GameObject_get_layer::Call(Self(self));
}

void GameObject_set_layer(VuruzEngine_GameObject* self, int32_t layer)
{
    Binding::GameObject_set_layer::Call(Self(self), layer);
}

ScriptingObject* GameObject_get_transform(VuruzEngine_GameObject* self)
{
    return Binding::GameObject_get_transform::Call(Self(self));
}

bool GameObject_get_activeInHierarchy(VuruzEngine_GameObject* self)
{
    return Binding::GameObject_get_activeInHierarchy::Call(Self(self)) != 0;
}

ScriptingArray* GameObject_GetComponentsInternal(VuruzEngine_GameObject* self, ScriptingObject* type,
                                                 bool useSearchTypeAsArrayReturnType, bool recursive,
                                                 bool includeInactive, bool reverse, ScriptingObject* resultList)
{
    // The four flags are passed by position and have the same type, so a swapped pair would
    // compile without complaint. Their order must match the binding's.
    return Binding::GameObject_GetComponentsInternal::Call(Self(self), type, useSearchTypeAsArrayReturnType ? 1 : 0,
                                                           recursive ? 1 : 0, includeInactive ? 1 : 0, reverse ? 1 : 0,
                                                           resultList);
}

void GameObject_ctor(VuruzEngine_GameObject* self)
{
    // A null name stands for a constructor call without one.
    GameObject_Internal_CreateGameObject(self, nullptr);
}

void GameObject_ctor(VuruzEngine_GameObject* self, ScriptingString* name)
{
    GameObject_Internal_CreateGameObject(self, name);
}

void GameObject_ctor(VuruzEngine_GameObject* self, ScriptingString* name, ScriptingArray* components)
{
    GameObject_Internal_CreateGameObject(self, name);
    // Tested only after creation, so a null array raises when the engine has already been asked to
    // create the object. An empty array passes and adds nothing.
    if (components == nullptr)
        ThrowNullReference();
    const int64_t count = scripting_array_length(components);
    for (int64_t i = 0; i < count; ++i)
    {
        // Each element is a reference to a System.Type, read through the address of its slot.
        ScriptingObject* type = *static_cast<ScriptingObject**>(
            scripting_array_element_address(components, sizeof(ScriptingObject*), static_cast<uintptr_t>(i)));
        // Components are added in array order, one native call each, so an error raised midway
        // leaves the earlier ones in place.
        Binding::GameObject_Internal_AddComponentWithType::Call(Self(self), type);
    }
}

VuruzEngine_GameObject* GameObject_get_gameObject(VuruzEngine_GameObject* self)
{
    // Answers without asking the engine, so it does not tell whether the object still exists.
    return self;
}

VuruzEngine_SceneManagement_Scene GameObject_get_scene(VuruzEngine_GameObject* self)
{
    // The binding delivers the struct through a pointer instead of returning it, so a local is
    // needed to receive it; it starts with a zero handle.
    VuruzEngine_SceneManagement_Scene scene = {0};
    Binding::GameObject_get_scene_Injected::Call(Self(self), &scene);
    return scene;
}

ScriptingObject* GameObject_GetComponent(VuruzEngine_GameObject* self, ScriptingObject* type)
{
    return Binding::GameObject_GetComponent::Call(Self(self), type);
}

ScriptingObject* GameObject_GetComponentInChildren(VuruzEngine_GameObject* self, ScriptingObject* type,
                                                   bool includeInactive)
{
    return Binding::GameObject_GetComponentInChildren::Call(Self(self), type, includeInactive ? 1 : 0);
}

ScriptingObject* GameObject_GetComponentInParent(VuruzEngine_GameObject* self, ScriptingObject* type)
{
    return Binding::GameObject_GetComponentInParent::Call(Self(self), type);
}

// Lists the members for the class builder. The signature strings are separate from the C++
// parameter lists, so a change to one must be repeated in the other; instance methods leave the
// receiver out of the string.
void DescribeGameObjectMembers(ClassBuilder& builder)
{
    constexpr uint32_t kPublic = kMethodAttrPublic;
    constexpr uint32_t kAccessor = kMethodAttrPublic | kMethodAttrSpecialName;
    constexpr uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
    // Despite its name this is the private access flag, used for the members that are not public
    // API.
    constexpr uint32_t kInternal = kMethodAttrPrivate;
    // The three constructors share the name .ctor and differ only in their parameter strings.
    VO2ROD_METHOD(".ctor", GameObject_ctor_Default, "System.Void", "", kAccessor);
    VO2ROD_METHOD(".ctor", GameObject_ctor_Name, "System.Void", "System.String", kAccessor);
    VO2ROD_METHOD(".ctor", GameObject_ctor_NameComponents, "System.Void", "System.String,System.Type[]", kAccessor);
    VO2ROD_METHOD("get_gameObject", GameObject_get_gameObject, "VuruzEngine.GameObject", "", kAccessor);
    VO2ROD_METHOD("get_scene", GameObject_get_scene, "VuruzEngine.SceneManagement.Scene", "", kAccessor);
    VO2ROD_METHOD("get_transform", GameObject_get_transform, "VuruzEngine.Transform", "", kAccessor);
    VO2ROD_METHOD("get_layer", GameObject_get_layer, "System.Int32", "", kAccessor);
    VO2ROD_METHOD("set_layer", GameObject_set_layer, "System.Void", "System.Int32", kAccessor);
    VO2ROD_METHOD("SetActive", GameObject_SetActive, "System.Void", "System.Boolean", kPublic);
    VO2ROD_METHOD("get_activeSelf", GameObject_get_activeSelf, "System.Boolean", "", kAccessor);
    VO2ROD_METHOD("get_activeInHierarchy", GameObject_get_activeInHierarchy, "System.Boolean", "", kAccessor);
    VO2ROD_METHOD("GetComponent", GameObject_GetComponent, "VuruzEngine.Component", "System.Type", kPublic);
    VO2ROD_METHOD("GetComponentInChildren", GameObject_GetComponentInChildren, "VuruzEngine.Component",
                  "System.Type,System.Boolean", kPublic);
    VO2ROD_METHOD("GetComponentInParent", GameObject_GetComponentInParent, "VuruzEngine.Component", "System.Type",
                  kPublic);
    VO2ROD_METHOD("GetComponentsInternal", GameObject_GetComponentsInternal, "System.Array",
                  "System.Type,System.Boolean,System.Boolean,System.Boolean,System.Boolean,System.Object", kInternal);
    VO2ROD_METHOD("FindGameObjectsWithTag", GameObject_FindGameObjectsWithTag, "VuruzEngine.GameObject[]",
                  "System.String", kStatic);
    VO2ROD_METHOD("Find", GameObject_Find, "VuruzEngine.GameObject", "System.String", kStatic);
    // The options parameter is an enum on the managed side and a plain int32_t in the C++
    // function.
    VO2ROD_METHOD("SendMessage", GameObject_SendMessage, "System.Void",
                  "System.String,System.Object,VuruzEngine.SendMessageOptions", kPublic);
    VO2ROD_METHOD("BroadcastMessage", GameObject_BroadcastMessage, "System.Void",
                  "System.String,System.Object,VuruzEngine.SendMessageOptions", kPublic);
    // Registered as static, so the object appears as an explicit first parameter in the signature,
    // unlike in the instance methods above.
    VO2ROD_METHOD("Internal_CreateGameObject", GameObject_Internal_CreateGameObject, "System.Void",
                  "VuruzEngine.GameObject,System.String", kInternal | kMethodAttrStatic);
}

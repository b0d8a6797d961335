/*
 * Lets pieces use a level's main script without knowing its class, by looking members up by name
 * in the scripting runtime. Calls go through Invoke, field access through Field, and listeners and
 * tween callbacks through a delegate that OwnCallback makes. The look-ups on a script start at the
 * object's own class and climb to its parents, so operations declared in a base script are found
 * as well. They are repeated on each call, since the script's class differs from level to level.
 */
#include "Game/LevelScriptCalls.h"
#include <string>
#include "Game/DragToTarget.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
// The null check comes first because the runtime reads the class out of the object itself.
ScriptingClassPtr ClassOf(ScriptingObject* level)
{
    if (level == nullptr)
        vo2rod_collections::RaiseNullReference();
    return scripting_object_get_class(level);
}

// The message reads like "ClassName.member" and names the object's own class, even though its
// parents were searched too. Being noreturn, it lets Operation and Field end without a return
// value.
[[noreturn]] void RaiseMissing(const char* kind, ScriptingClassPtr klass, const char* member)
{
    const std::string message = std::string(scripting_class_get_name(klass)) + "." + member;
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System", kind, message.c_str()));
}

ScriptingMethodPtr Operation(ScriptingObject* level, const char* name, int parameters)
{
    // The most derived class is asked first, so a method redeclared there wins over its base. Only
    // name and parameter count are compared: overloads with the same count cannot be told apart by
    // their types.
    for (ScriptingClassPtr klass = ClassOf(level); klass != nullptr; klass = scripting_class_get_parent(klass))
        if (ScriptingMethodPtr method = scripting_class_get_method_from_name(klass, name, parameters))
            return method;
    RaiseMissing("MissingMethodException", scripting_object_get_class(level), name);
}

ScriptingObject* Invoke(ScriptingObject* level, const char* name, int parameters, void** arguments)
{
    ScriptingMethodPtr method = Operation(level, name, parameters);
    ScriptingExceptionPtr exception = nullptr;
    // The runtime hands a managed exception back through the last argument instead of throwing it.
    // Without the raise below, a failed operation would look like one that returned null.
    ScriptingObject* result = scripting_method_invoke(method, level, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

// The parameter count has to fit the callback class: 0 for a plain callback or action, 1 for a
// drop. A null script raises in the look-up, before a delegate is made.
System_MulticastDelegate* OwnCallback(ScriptingClassPtr callbackClass, void* script, const char* name, int parameters)
{
    auto* target = static_cast<ScriptingObject*>(script);
    return ManagedDelegate::Create(callbackClass, target, Operation(target, name, parameters));
}

template <typename T>
T* Field(ScriptingObject* level, const char* name)
{
    // The offset counts from the start of the object, so it is added to the object pointer
    // directly. T is not checked against the field: asking for a float where an int32 is stored
    // would read its raw bits.
    for (ScriptingClassPtr klass = ClassOf(level); klass != nullptr; klass = scripting_class_get_parent(klass))
        if (ScriptingFieldPtr field = scripting_class_get_field_from_name(klass, name))
            return reinterpret_cast<T*>(reinterpret_cast<char*>(level) + scripting_field_get_offset(field));
    RaiseMissing("MissingFieldException", scripting_object_get_class(level), name);
}
} // namespace

void LevelScript_Call(ScriptingObject* level, const char* operation)
{
    Invoke(level, operation, 0, nullptr);
}

void LevelScript_Call(ScriptingObject* level, const char* operation, int32_t value)
{
    // The runtime takes value arguments by address. The parameter lives until Invoke returns, so
    // pointing at it is enough.
    void* arguments[] = {&value};
    Invoke(level, operation, 1, arguments);
}

void LevelScript_Call(ScriptingObject* level, const char* operation, ScriptingObject* argument)
{
    // A reference is passed as the pointer itself, not by address as the int is.
    void* arguments[] = {argument};
    Invoke(level, operation, 1, arguments);
}

void LevelScript_Call(ScriptingObject* level, const char* operation, int32_t first, int32_t second)
{
    void* arguments[] = {&first, &second};
    Invoke(level, operation, 2, arguments);
}

void LevelScript_Call(ScriptingObject* level, const char* operation, ScriptingObject* first, ScriptingObject* second)
{
    void* arguments[] = {first, second};
    Invoke(level, operation, 2, arguments);
}

ScriptingObject* LevelScript_CallForObject(ScriptingObject* level, const char* operation, int32_t value)
{
    void* arguments[] = {&value};
    // The operation must return a reference type; a value type would come back boxed.
    return Invoke(level, operation, 1, arguments);
}

float LevelScript_GetFloat(ScriptingObject* level, const char* field)
{
    return *Field<float>(level, field);
}

bool LevelScript_GetBool(ScriptingObject* level, const char* field)
{
    return *Field<bool>(level, field);
}

void LevelScript_SetBool(ScriptingObject* level, const char* field, bool value)
{
    *Field<bool>(level, field) = value;
}

int32_t LevelScript_GetInt(ScriptingObject* level, const char* field)
{
    return *Field<int32_t>(level, field);
}

void LevelScript_SetInt(ScriptingObject* level, const char* field, int32_t value)
{
    *Field<int32_t>(level, field) = value;
}

ScriptingObject* LevelScript_GetObject(ScriptingObject* level, const char* field)
{
    // Copies the reference out of the field; it is null when the field is empty, and the caller
    // has to check.
    return *Field<ScriptingObject*>(level, field);
}

void LevelScript_Listen(VuruzEngine_Events_VuruzEvent* event, void* script, const char* operation)
{
    VuruzEvent_AddListener(Referenced(event), reinterpret_cast<VuruzEngine_Events_EventCallback*>(OwnCallback(
                                                  VO2ROD_CLASS(VuruzEngine_Events_EventCallback), script, operation, 0)));
}

void LevelScript_StopListening(VuruzEngine_Events_VuruzEvent* event, void* script, const char* operation)
{
    // The delegate is a new one, yet it removes the earlier listener because events match by
    // target and method. Script and operation therefore have to be the same as in
    // LevelScript_Listen.
    VuruzEvent_RemoveListener(Referenced(event), reinterpret_cast<VuruzEngine_Events_EventCallback*>(OwnCallback(
                                                     VO2ROD_CLASS(VuruzEngine_Events_EventCallback), script, operation, 0)));
}

void LevelScript_ListenToDrop(Game_DragToTarget* dragger, void* script, const char* operation)
{
    // Two references are checked here, the dragger and then its drop event. The operation is
    // looked up with one parameter, so a parameterless one of the same name is not taken.
    VuruzEvent1_AddListener(&Referenced(Referenced(dragger)->dropped)->base,
                            reinterpret_cast<VuruzEngine_Events_EventCallback_1<ScriptingObject*>*>(OwnCallback(
                                EventCallbackRecords<ScriptingObject*>::Class(), script, operation, 1)));
}

void LevelScript_SetActive(VuruzEngine_GameObject* gameObject, bool value)
{
    // Looked up once and kept, as the GameObject class is the same for each call, unlike the class
    // of a level script.
    static ScriptingMethodPtr setActive =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_GameObject), "SetActive", 1);
    void* arguments[] = {&value};
    ScriptingExceptionPtr exception = nullptr;
    scripting_method_invoke(setActive, Referenced(gameObject), arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

VuruzEngine_Transform* TransformOf(void* behaviour)
{
    // The void pointer lets callers pass their own script types, but the cast checks nothing: it
    // has to point to a component.
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(static_cast<VuruzEngine_Component*>(Referenced(behaviour))));
}

VuruzEngine_GameObject* GameObjectOf(void* component)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(
        Component_get_gameObject(static_cast<VuruzEngine_Component*>(Referenced(component))));
}

ScriptingObject* LevelScript_GetComponent(void* component, ScriptingClassPtr klass)
{
    // The engine's look-up wants a type object, so the class is converted first.
    return Component_GetComponent(static_cast<VuruzEngine_Component*>(Referenced(component)),
                                  scripting_class_get_type_object(klass));
}

TweenCallback LevelScript_Callback(void* script, const char* operation)
{
    return Tweens_Callback(reinterpret_cast<System_Action*>(OwnCallback(VO2ROD_CLASS(System_Action), script, operation, 0)));
}

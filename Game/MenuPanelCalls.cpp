#include "Game/MenuPanelCalls.h"
#include "Game/DelayedAction.h"
#include "Game/DelayedActionRoutine.h"
#include "Game/GameBootstrap.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

namespace
{
ScriptingObject* Invoke(const ScriptingMethod* method, ScriptingObject* target)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject* result = scripting_method_invoke(method, target, nullptr, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}
} // namespace

bool MenuPanel_IsOpen(VuruzEngine_MonoBehaviour* panel)
{
    if (panel == nullptr)
        return false;
    auto* object = reinterpret_cast<ScriptingObject*>(panel);
    ScriptingClass* klass = scripting_object_get_class(object);
    if (const ScriptingMethod* getter =
            scripting_class_get_method_from_name_ex(klass, "get_IsOpen", 0, kMethodFilterInstanceOnly, nullptr))
    {
        ScriptingObject* boxed = Invoke(getter, object);
        return boxed != nullptr && *static_cast<bool*>(scripting_object_unbox(boxed));
    }
    if (const ScriptingField* field = scripting_class_get_field_from_name(klass, "isOpen"))
        return *reinterpret_cast<bool*>(reinterpret_cast<char*>(object) + scripting_field_get_offset(field));
    return false;
}

void MenuPanel_Call(ScriptingObject* panel, const char* operation)
{
    if (panel == nullptr)
        return;
    if (const ScriptingMethod* method = scripting_class_get_method_from_name_ex(
            scripting_object_get_class(panel), operation, 0, kMethodFilterInstanceOnly, nullptr))
        Invoke(method, panel);
}

ScriptingObject* MenuPanel_StaticInstance(const char* className)
{
    ScriptingClass* klass =
        scripting_class_from_name(scripting_class_get_image(VO2ROD_CLASS(Game_GameBootstrap)), "", className);
    if (klass == nullptr)
        return nullptr;
    const ScriptingMethod* getter =
        scripting_class_get_method_from_name_ex(klass, "get_Instance", 0, kMethodFilterStaticOnly, nullptr);
    return getter != nullptr ? Invoke(getter, nullptr) : nullptr;
}

void MenuPanel_RunAfter(VuruzEngine_MonoBehaviour* host, ScriptingObject* target, const char* operation, float delay)
{
    Game_DelayedAction* action = DelayedAction_New(target, operation);
    MonoBehaviour_StartCoroutine(host, &DelayedActionRoutine_New(action, delay)->base.header);
}

System_Action* MenuPanel_Action(ScriptingObject* target, const char* operation)
{
    return reinterpret_cast<System_Action*>(ManagedDelegate::Create(
        VO2ROD_CLASS(System_Action), target,
        scripting_class_get_method_from_name(scripting_object_get_class(target), operation, 0)));
}

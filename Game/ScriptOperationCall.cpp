/*
 * Calls methods of script objects by name at run time. Find resolves the method on the target's
 * class or raises, and Invoke runs it and passes on what it threw; the call and property helpers
 * are thin layers over these two. OperationCallback and StartDelayedOperation tie a name to a
 * script for a later call. The component helpers check for null first and then ask the engine.
 */
#include "Game/ScriptOperationCall.h"
#include <string>
#include "Game/DelayedAction.h"
#include "Game/DelayedActionRoutine.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

namespace
{
const char* const kClearAfter = "ClearLevelAfter";

// Name and parameter count are matched, parameter types are not, so overloads with the same count
// cannot be told apart here.
ScriptingMethodPtr Find(ScriptingObject* target, const char* operation, int parameters)
{
    if (target == nullptr)
        vo2rod_collections::RaiseNullReference();
    ScriptingMethodPtr method = scripting_class_get_method_from_name(scripting_object_get_class(target), operation,
                                                                     parameters);
    if (method == nullptr)
    {
        const std::string message = std::string("Method not found: ") + operation;
        RaiseCorlibException("System", "MissingMethodException", message.c_str());
    }
    return method;
}

// An exception of the called method comes back through the out parameter. Raising it again keeps
// it from being dropped, which would let a getter go on to unbox a result that never came.
ScriptingObject* Invoke(ScriptingObject* target, const char* operation, int parameters, void** arguments)
{
    ScriptingMethodPtr method = Find(target, operation, parameters);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject* result = scripting_method_invoke(method, target, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

// A property is read through its accessor method, so "Speed" becomes "get_Speed".
std::string Getter(const char* property)
{
    return std::string("get_") + property;
}
} // namespace

void CallOperation(ScriptingObject* target, const char* operation)
{
    Invoke(target, operation, 0, nullptr);
}

void CallOperation(ScriptingObject* target, const char* operation, float value)
{
    // A value type goes in by address; the local lives until the call returns.
    void* arguments[] = {&value};
    Invoke(target, operation, 1, arguments);
}

void CallOperation(ScriptingObject* target, const char* operation, ScriptingObject* value)
{
    // An object goes in as the reference itself, not as the address of the variable that holds it.
    void* arguments[] = {value};
    Invoke(target, operation, 1, arguments);
}

// The getter's value arrives boxed. The cast does not check its type, so the property has to be a
// System.Int32.
int32_t GetIntProperty(ScriptingObject* target, const char* property)
{
    return *static_cast<int32_t*>(scripting_object_unbox(Invoke(target, Getter(property).c_str(), 0, nullptr)));
}

float GetFloatProperty(ScriptingObject* target, const char* property)
{
    return *static_cast<float*>(scripting_object_unbox(Invoke(target, Getter(property).c_str(), 0, nullptr)));
}

ScriptingObject* GetObjectProperty(ScriptingObject* target, const char* property)
{
    return Invoke(target, Getter(property).c_str(), 0, nullptr);
}

void MainScript_ClearAfter(ScriptingObject* level, float seconds)
{
    CallOperation(level, kClearAfter, seconds);
}

// The method is resolved here, so a missing operation raises while the tween is being set up and
// not when it completes.
TweenCallback OperationCallback(ScriptingObject* script, const char* operation)
{
    ScriptingMethodPtr method = Find(script, operation, 0);
    return Tweens_Callback(reinterpret_cast<System_Action*>(
        ManagedDelegate::Create(VO2ROD_CLASS(System_Action), script, method)));
}

VuruzEngine_GameObject* GameObjectOf(void* component)
{
    RequireReference(component);
    return reinterpret_cast<VuruzEngine_GameObject*>(
        Component_get_gameObject(static_cast<VuruzEngine_Component*>(component)));
}

ScriptingObject* TransformOfComponent(void* component)
{
    RequireReference(component);
    return Component_get_transform(static_cast<VuruzEngine_Component*>(component));
}

ScriptingObject* SiblingComponent(void* component, ScriptingClass* klass)
{
    RequireReference(component);
    return Component_GetComponent(static_cast<VuruzEngine_Component*>(component),
                                  scripting_class_get_type_object(klass));
}

void RequireReference(const void* reference)
{
    if (reference == nullptr)
        vo2rod_collections::RaiseNullReference();
}

// The cast is unchecked: script has to be a MonoBehaviour, as the coroutine is started on it.
void StartDelayedOperation(ScriptingObject* script, const char* operation, float seconds)
{
    Game_DelayedActionRoutine* routine = DelayedActionRoutine_New(DelayedAction_New(script, operation), seconds);
    MonoBehaviour_StartCoroutine(reinterpret_cast<VuruzEngine_MonoBehaviour*>(script), &routine->base.header);
}

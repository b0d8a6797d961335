/*
 * Gives piece and level scripts short forms of common engine calls. Most of them pass the object
 * through Need before using it and turn plain C names into managed strings, so callers can hand
 * over raw fields and literals. RunAfter is the one that acts later, through a coroutine.
 */
#include "Game/PieceScriptSteps.h"
#include "Game/DelayedActionRoutine.h"
#include "Game/LevelScriptWiring.h"
#include "Game/TouchSounds.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

VuruzEngine_Transform* TransformOf(void* component)
{
    // A cast from void* adjusts nothing, so the pointer must be to the start of an object whose
    // first part is the component.
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(Need(static_cast<VuruzEngine_Component*>(component))));
}

VuruzEngine_GameObject* GameObjectOf(void* component)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(
        Component_get_gameObject(Need(static_cast<VuruzEngine_Component*>(component))));
}

void* SiblingOf(void* component, ScriptingClass* klass)
{
    // The lookup takes the class's type object, not the class itself; the result is untyped and
    // the caller casts it to the type it asked for.
    return Component_GetComponent(Need(static_cast<VuruzEngine_Component*>(component)), scripting_class_get_type_object(klass));
}

void SetActive(VuruzEngine_GameObject* gameObject, bool value)
{
    Binding::GameObject_SetActive::Call(reinterpret_cast<ScriptingObject*>(Need(gameObject)), value ? 1 : 0);
}

bool ActiveInHierarchy(VuruzEngine_GameObject* gameObject)
{
    return GameObject_get_activeInHierarchy(Need(gameObject));
}

void SetEnabled(void* behaviour, bool value)
{
    Behaviour_set_enabled(Need(static_cast<VuruzEngine_Behaviour*>(behaviour)), value);
}

void PlayPieceSound(const char* audioId)
{
    PlayTouchSound(scripting_string_new(audioId));
}

void StopPieceSound(const char* audioId)
{
    StopTouchSound(scripting_string_new(audioId));
}

void SetTrigger(VuruzEngine_Animator* animator, const char* name)
{
    Animator_SetTrigger(Need(animator), scripting_string_new(name));
}

void SetBool(VuruzEngine_Animator* animator, const char* name, bool value)
{
    Animator_SetBool(Need(animator), scripting_string_new(name), value);
}

void SetFloat(VuruzEngine_Animator* animator, const char* name, float value)
{
    Animator_SetFloat(Need(animator), scripting_string_new(name), value);
}

void RunAfter(VuruzEngine_MonoBehaviour* script, float seconds, const char* method)
{
    // The script is both the target of the named method and the host of the coroutine. For
    // example, 0.5 and "FinishShow" call that method on the script half a second later.
    Game_DelayedAction* action = DelayedAction_New(reinterpret_cast<ScriptingObject*>(script), method);
    MonoBehaviour_StartCoroutine(script, &DelayedActionRoutine_New(action, seconds)->base.header);
}

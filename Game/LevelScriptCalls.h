#pragma once
#include <cstdint>
#include "Platform/Tweens/Tween.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

struct Game_DragToTarget;

// The calls piece scripts make on their level's main script. Each level has a main script of its own
// class; pieces hold it as a plain behaviour and reach its operations and fields by name. A null main
// script raises the null-reference exception; an operation or field the script lacks raises the
// missing-member exceptions. Exceptions of the operation itself go on to the caller.
void LevelScript_Call(ScriptingObject* level, const char* operation);
void LevelScript_Call(ScriptingObject* level, const char* operation, int32_t value);
void LevelScript_Call(ScriptingObject* level, const char* operation, ScriptingObject* argument);
void LevelScript_Call(ScriptingObject* level, const char* operation, int32_t first, int32_t second);
void LevelScript_Call(ScriptingObject* level, const char* operation, ScriptingObject* first, ScriptingObject* second);
// An operation that returns a reference, with an int argument.
ScriptingObject* LevelScript_CallForObject(ScriptingObject* level, const char* operation, int32_t value);
float LevelScript_GetFloat(ScriptingObject* level, const char* field);
bool LevelScript_GetBool(ScriptingObject* level, const char* field);
void LevelScript_SetBool(ScriptingObject* level, const char* field, bool value);
int32_t LevelScript_GetInt(ScriptingObject* level, const char* field);
void LevelScript_SetInt(ScriptingObject* level, const char* field, int32_t value);
ScriptingObject* LevelScript_GetObject(ScriptingObject* level, const char* field);

// A managed call through a null reference fails before the callee runs, even a callee that would not
// look at its receiver.
template <typename T>
T* Referenced(T* reference)
{
    if (reference == nullptr)
        vo2rod_collections::RaiseNullReference();
    return reference;
}

// The script's own operation of that name as a run-time listener of a parameterless event, and its
// removal; the one-argument form hears a drag's drop with the Transform dropped on.
void LevelScript_Listen(VuruzEngine_Events_VuruzEvent* event, void* script, const char* operation);
void LevelScript_StopListening(VuruzEngine_Events_VuruzEvent* event, void* script, const char* operation);
void LevelScript_ListenToDrop(Game_DragToTarget* dragger, void* script, const char* operation);
// GameObject.SetActive, through the managed member (the binding keeps its forward to itself).
void LevelScript_SetActive(VuruzEngine_GameObject* gameObject, bool value);

// A managed array element, with the access checks of compiled code.
template <typename T>
T& ArrayItem(ScriptingArray* array, int32_t index)
{
    if (index < 0 || index >= scripting_array_length32(Referenced(array)))
        RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    return vo2rod_collections::Elements<T>(array)[index];
}

// The behaviour's own transform and game object.
VuruzEngine_Transform* TransformOf(void* behaviour);
VuruzEngine_GameObject* GameObjectOf(void* component);
// GetComponent of the class on the component's game object; null when there is none.
ScriptingObject* LevelScript_GetComponent(void* component, ScriptingClassPtr klass);
// The script's own parameterless operation as a tween callback, kept alive by the tween.
TweenCallback LevelScript_Callback(void* script, const char* operation);

#pragma once
#include <cstdint>
#include "Platform/Tweens/Tween.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

struct VuruzEngine_Component;
struct VuruzEngine_GameObject;

// Calls from piece scripts to scripts of many classes: the levels' main scripts (each level's class
// has its own operations) and the components a scene hands a piece. The operation is looked up by name
// on the object's class or a base of it, as the scene's wired calls are. A missing object raises a
// null reference, an operation its class lacks a missing method; either goes to the caller, as does
// an exception of the operation itself, so the message dispatch logs it and the frame goes on.
void CallOperation(ScriptingObject* target, const char* operation);
void CallOperation(ScriptingObject* target, const char* operation, float value);
void CallOperation(ScriptingObject* target, const char* operation, ScriptingObject* value);
int32_t GetIntProperty(ScriptingObject* target, const char* property);
float GetFloatProperty(ScriptingObject* target, const char* property);
ScriptingObject* GetObjectProperty(ScriptingObject* target, const char* property);

// ClearAfter (seconds) of every level's main script: the level-clear sequence after the wait.
void MainScript_ClearAfter(ScriptingObject* level, float seconds);

// A tween completion that runs the named parameterless operation of the script.
TweenCallback OperationCallback(ScriptingObject* script, const char* operation);

// The component's game object and transform; a null component raises a null reference.
VuruzEngine_GameObject* GameObjectOf(void* component);
ScriptingObject* TransformOfComponent(void* component);
// The first component of the class on the component's game object, or null.
ScriptingObject* SiblingComponent(void* component, ScriptingClass* klass);
// Raises the null reference a field access on a missing reference would.
void RequireReference(const void* reference);
// Starts on the script a routine that waits the seconds and runs its named operation.
void StartDelayedOperation(ScriptingObject* script, const char* operation, float seconds);

#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_Animator;

// The small steps every piece script takes: its own transform and object, sounds by audio id and
// animator parameters by fixed name. Each raises the managed null reference on a missing reference.

VuruzEngine_Transform* TransformOf(void* component);
VuruzEngine_GameObject* GameObjectOf(void* component);
// The component of the class on the same object; null when it has none.
void* SiblingOf(void* component, ScriptingClass* klass);
void SetActive(VuruzEngine_GameObject* gameObject, bool value);
bool ActiveInHierarchy(VuruzEngine_GameObject* gameObject);
void SetEnabled(void* behaviour, bool value);
// Through the touch sounds, as taps and drags play theirs.
void PlayPieceSound(const char* audioId);
void StopPieceSound(const char* audioId);
void SetTrigger(VuruzEngine_Animator* animator, const char* name);
void SetBool(VuruzEngine_Animator* animator, const char* name, bool value);
void SetFloat(VuruzEngine_Animator* animator, const char* name, float value);
// Starts on the script a routine that waits the seconds of game time, then calls its parameterless
// method; the routine ends with the script.
void RunAfter(VuruzEngine_MonoBehaviour* script, float seconds, const char* method);

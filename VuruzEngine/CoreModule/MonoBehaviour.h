#pragma once
#include "Platform/VO2ROD/ClassBuilder.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The managed half of VuruzEngine.MonoBehaviour: argument checks and defaults in front of the
// engine's delayed calls and coroutines.

void MonoBehaviour_Invoke(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName, float time);
// A repeat rate in (0, 0.00001] or below 0 raises VuruzException and schedules nothing.
void MonoBehaviour_InvokeRepeating(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName, float time,
                                   float repeatRate);
void MonoBehaviour_CancelInvokeAll(VuruzEngine_MonoBehaviour* self);
void MonoBehaviour_CancelInvoke(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName);
bool MonoBehaviour_IsInvokingAll(VuruzEngine_MonoBehaviour* self);
bool MonoBehaviour_IsInvoking(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName);

// Null or empty names, and null enumerators or handles, raise ArgumentNullException; a receiver
// that is not a script behaviour in the engine's eyes raises ArgumentException.
VuruzEngine_Coroutine* MonoBehaviour_StartCoroutineByName(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName);
VuruzEngine_Coroutine* MonoBehaviour_StartCoroutineByNameWithValue(VuruzEngine_MonoBehaviour* self,
                                                                  ScriptingString* methodName, ScriptingObject* value);
VuruzEngine_Coroutine* MonoBehaviour_StartCoroutine(VuruzEngine_MonoBehaviour* self, ScriptingObject* routine);
void MonoBehaviour_StopCoroutineByEnumerator(VuruzEngine_MonoBehaviour* self, ScriptingObject* routine);
void MonoBehaviour_StopCoroutine(VuruzEngine_MonoBehaviour* self, VuruzEngine_Coroutine* routine);
// No managed checks: the engine ignores a name that no coroutine has.
void MonoBehaviour_StopCoroutineByName(VuruzEngine_MonoBehaviour* self, ScriptingString* methodName);
void MonoBehaviour_StopAllCoroutines(VuruzEngine_MonoBehaviour* self);

// The members of VuruzEngine.MonoBehaviour, listed by its class description.
void DescribeMonoBehaviourMembers(ClassBuilder& builder);

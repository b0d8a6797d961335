#pragma once
#include <string>
#include <vector>
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Script classes of the script-asset and script-cache tests, in image "BehaviourTests.dll".
#define VUZ_BEHAVIOUR_TEST_IMAGE "BehaviourTests.dll"

struct BehaviourTests_Enemy
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Enemy);
struct BehaviourTests_Base
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Base);
struct BehaviourTests_Derived
{
    BehaviourTests_Base base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Derived);
struct BehaviourTests_Abstract
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Abstract);
struct BehaviourTests_Plain
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Plain);
struct BehaviourTests_Settings
{
    VuruzEngine_ScriptableObject base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Settings);
// Outer/Middle/Inner.
struct BehaviourTests_Outer
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Outer);
struct BehaviourTests_Middle
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Middle);
struct BehaviourTests_Inner
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Inner);
struct BehaviourTests_Listener
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Listener);

// Lifecycle scripts: each message method appends its name (with the class's prefix) to the call log
// and then runs the call hook, through which a test can act from inside a message.
std::vector<std::string>& BehaviourCallLog();
typedef void (*BehaviourCallHook)(const char* message, ScriptingObject* self);
void SetBehaviourCallHook(BehaviourCallHook hook);

// Every lifecycle message.
struct BehaviourTests_Lifecycle
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Lifecycle);
// Awake throws after logging; OnEnable and Update log.
struct BehaviourTests_AwakeThrows
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_AwakeThrows);
// LateUpdate, OnEnable and OnDisable, logged as "LateOnly.<name>".
struct BehaviourTests_LateOnly
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_LateOnly);
// A scriptable object with Awake, OnEnable, OnDisable, OnDisableINTERNAL and OnDestroy, logged as "Data.<name>".
struct BehaviourTests_Data
{
    VuruzEngine_ScriptableObject base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Data);
// OnGUI only.
struct BehaviourTests_WithGUI
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_WithGUI);
// Enumerable (System.Collections.IEnumerable), like the engine's Transform; GetEnumerator gives null.
struct BehaviourTests_Inventory
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Inventory);

// A managed enumerator over an object[] of values to yield, one per MoveNext; each MoveNext logs
// "<label> <step number>". A Game.Plain value makes that MoveNext throw instead.
struct BehaviourTests_Steps
{
    ScriptingObject header;
    ScriptingArray* values;
    ScriptingString* label;
    int32_t index;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Steps);
// Steps with these labels and values (each value is yielded once, in order).
ScriptingObject* NewSteps(const char* label, const std::vector<ScriptingObject*>& values);
// Replaces one yielded value before it is reached.
void SetStepValue(ScriptingObject* steps, size_t index, ScriptingObject* value);
// A new Game.Plain: the value that makes MoveNext throw when it is reached.
ScriptingObject* ThrowingStepMarker();

// Coroutine methods and message receivers. Run and RunAgain return the enumerator in `next`;
// the Take... methods log "<name> <argument>".
struct BehaviourTests_Runner
{
    VuruzEngine_MonoBehaviour base;
    ScriptingObject* next;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Runner);
// Update and Start are coroutines; Start returns `next`.
struct BehaviourTests_CoStart
{
    VuruzEngine_MonoBehaviour base;
    ScriptingObject* next;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_CoStart);
// Engine-message methods: OnPreCull (not sent to disabled scripts), OnApplicationQuit,
// OnApplicationPause(bool) and OnLevelWasLoaded(int), logged with their argument; OnWillRenderObject
// (a mask-tracked message) logs "OnPreCull" too.
struct BehaviourTests_Heeder
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(BehaviourTests_Heeder);

#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// TweenDriver<T>: runs one tween at a time as a coroutine of its host behaviour. T is a tween value
// type; the bodies live in TweenDriver.cpp, which instantiates them for each tween type used.

// The coroutine object: a copy of the tween and the time run so far.
template <typename T>
struct TweenRoutineOf
{
    typedef T Tween;
    ScriptingObject header;
    int32_t m_State; // 0 before the first step, 1 while running, -1 finished
    ScriptingObject* m_Current; // always null: wait one frame
    T m_Tween;
    float m_Elapsed;
};

template <typename T>
struct TweenDriverOf
{
    typedef T Tween;
    ScriptingObject header;
    VuruzEngine_MonoBehaviour* m_Host;
    TweenRoutineOf<T>* m_Routine; // null when idle
};

template <typename T>
TweenDriverOf<T>* TweenDriver_New();
template <typename T>
void TweenDriver_ctor(TweenDriverOf<T>* self);
template <typename T>
void TweenDriver_Attach(TweenDriverOf<T>* self, VuruzEngine_MonoBehaviour* host);
// Without a live host it logs a warning and applies nothing; on an inactive host the end value is
// applied at once. Otherwise the running tween stops where it is and the new one starts.
template <typename T>
void TweenDriver_Play(TweenDriverOf<T>* self, T tween);
// The tween keeps the value it last applied. A routine without host raises NullReferenceException.
template <typename T>
void TweenDriver_Stop(TweenDriverOf<T>* self);
template <typename T>
TweenRoutineOf<T>* TweenDriver_MakeRoutine(T tween);

template <typename T>
bool TweenRoutine_MoveNext(TweenRoutineOf<T>* self);
template <typename T>
ScriptingObject* TweenRoutine_get_Current(TweenRoutineOf<T>* self);
// Raises NotSupportedException.
template <typename T>
void TweenRoutine_Reset(TweenRoutineOf<T>* self);
// Ends the routine for the managed UI's tweens; the text engine's does nothing.
template <typename T>
void TweenRoutine_Dispose(TweenRoutineOf<T>* self);

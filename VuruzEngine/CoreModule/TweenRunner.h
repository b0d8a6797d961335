#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// TweenRunner<T>: runs one tween at a time as a coroutine of its host behaviour. T is a tween value
// type; the bodies live in TweenRunner.cpp, which instantiates them for each tween type used.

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
struct TweenRunnerOf
{
    typedef T Tween;
    ScriptingObject header;
    VuruzEngine_MonoBehaviour* m_CoroutineContainer;
    TweenRoutineOf<T>* m_Tween; // null when idle
};

template <typename T>
TweenRunnerOf<T>* TweenRunner_New();
template <typename T>
void TweenRunner_ctor(TweenRunnerOf<T>* self);
template <typename T>
void TweenRunner_Init(TweenRunnerOf<T>* self, VuruzEngine_MonoBehaviour* host);
// Without a live host it logs a warning and applies nothing; on an inactive host the end value is
// applied at once. Otherwise the running tween stops where it is and the new one starts.
template <typename T>
void TweenRunner_StartTween(TweenRunnerOf<T>* self, T tween);
// The tween keeps the value it last applied. A routine without host raises NullReferenceException.
template <typename T>
void TweenRunner_StopTween(TweenRunnerOf<T>* self);
template <typename T>
TweenRoutineOf<T>* TweenRunner_MakeRoutine(T tween);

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

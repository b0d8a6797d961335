#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// What a coroutine may yield, and the helpers through which the engine steps coroutines and calls
// script methods by name.

struct VuruzEngine_YieldInstruction
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_YieldInstruction);

// A running coroutine; m_Ptr is the native coroutine record.
struct VuruzEngine_Coroutine
{
    VuruzEngine_YieldInstruction base;
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Coroutine);

struct VuruzEngine_WaitForSeconds
{
    VuruzEngine_YieldInstruction base;
    float m_Seconds;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_WaitForSeconds);

struct VuruzEngine_WaitForFixedUpdate
{
    VuruzEngine_YieldInstruction base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_WaitForFixedUpdate);

struct VuruzEngine_WaitForEndOfFrame
{
    VuruzEngine_YieldInstruction base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_WaitForEndOfFrame);

// An enumerator for the scheduler that moves on while the abstract IsStillWaiting is true; game
// scripts derive their own waits from it.
struct VuruzEngine_PollingYieldInstruction
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PollingYieldInstruction);

// Waits a span of real time, measured from the first poll; -1 is "not armed".
struct VuruzEngine_WaitForRealtimeSeconds
{
    VuruzEngine_PollingYieldInstruction base;
    float m_WaitTime;
    float m_WaitUntilTime;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_WaitForRealtimeSeconds);

void WaitForSeconds_ctor(VuruzEngine_WaitForSeconds* self, float seconds);
// Hands the native record to the engine; the record pointer is cleared so it is released once.
void Coroutine_Finalize(VuruzEngine_Coroutine* self);
bool PollingYieldInstruction_MoveNext(VuruzEngine_PollingYieldInstruction* self);
void WaitForRealtimeSeconds_ctor(VuruzEngine_WaitForRealtimeSeconds* self, float time);
bool WaitForRealtimeSeconds_get_IsStillWaiting(VuruzEngine_WaitForRealtimeSeconds* self);

struct VuruzEngine_SetupCoroutine
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SetupCoroutine);

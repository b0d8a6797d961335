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

struct VuruzEngine_SetupCoroutine
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SetupCoroutine);

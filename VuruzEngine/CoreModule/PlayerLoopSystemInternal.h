#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.LowLevel.PlayerLoopSystemInternal: one node of a player loop in the flat
// form the engine walks; a node's sub-systems follow it, numSubSystems of them.
struct VuruzEngine_Experimental_LowLevel_PlayerLoopSystemInternal
{
    System_Type* type;
    System_MulticastDelegate* updateDelegate;
    intptr_t updateFunction;
    intptr_t loopConditionFunction;
    int32_t numSubSystems;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_LowLevel_PlayerLoopSystemInternal);

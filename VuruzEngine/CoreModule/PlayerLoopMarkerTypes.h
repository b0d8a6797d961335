#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"

// VuruzEngine.Experimental.PlayerLoop: one empty value type per phase of the player loop and, nested
// in it, one per system. They carry no data: the engine finds them by name and a custom loop names
// its nodes by them. The structs are named VuruzEngine_Experimental_PlayerLoop_<Phase> and
// VuruzEngine_Experimental_PlayerLoop_<Phase>_<System>.
#define PLAYER_LOOP_PHASE(phase, member)                                                                   \
    struct VuruzEngine_Experimental_PlayerLoop_##phase                                                     \
    {                                                                                                      \
    };                                                                                                     \
    VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_PlayerLoop_##phase);
#define PLAYER_LOOP_SYSTEM(phase, member, system)                                                          \
    struct VuruzEngine_Experimental_PlayerLoop_##phase##_##system                                          \
    {                                                                                                      \
    };                                                                                                     \
    VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_PlayerLoop_##phase##_##system);
#include "Runtime/Misc/PlayerLoopSystems.inc"
#include "VuruzEngine/CoreModule/PlayerLoopUnscheduledSystems.inc"
#undef PLAYER_LOOP_PHASE
#undef PLAYER_LOOP_SYSTEM

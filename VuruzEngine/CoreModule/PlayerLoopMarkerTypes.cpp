/*
 * Registers a class record with the runtime for each phase and each system of the player loop. The
 * two included lists drive it: this file defines the row macros to emit value type records, while
 * the header expands the same lists into the structs those records name, so a new row reaches
 * both.
 */
#include "VuruzEngine/CoreModule/PlayerLoopMarkerTypes.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// Each phase row comes before its systems, so a system's declaring type is always defined first.
#define PLAYER_LOOP_PHASE(phase, member)                                                                   \
    VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Experimental_PlayerLoop_##phase, VUZ_CORE_MODULE_IMAGE,             \
                           "VuruzEngine.Experimental.PlayerLoop", #phase, kTypeAttrPublic)                 \
    VO2ROD_CLASS_END()
// The namespace stays empty because a nested type is found through its declaring phase, set by
// DeclaringType.
#define PLAYER_LOOP_SYSTEM(phase, member, system)                                                          \
    VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Experimental_PlayerLoop_##phase##_##system, VUZ_CORE_MODULE_IMAGE, "", \
                           #system, kTypeAttrNestedPublic)                                                 \
        builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Experimental_PlayerLoop_##phase));                    \
    VO2ROD_CLASS_END()
#include "Runtime/Misc/PlayerLoopSystems.inc"
#include "VuruzEngine/CoreModule/PlayerLoopUnscheduledSystems.inc"
#undef PLAYER_LOOP_PHASE
#undef PLAYER_LOOP_SYSTEM

/*
 * Expands one list of phases and systems several times, so that the name and phase tables keep the
 * same order as the header's enums and an enum value serves directly as a subscript. The callback
 * store is one shared object that callers change through the returned reference, while the four
 * queries read constant tables alone.
 */
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
// Zero at load: every system is a no-op until its module binds it.
PlayerLoopCallbacks s_Callbacks = {};

const char* const kSystemNames[] = {
#define PLAYER_LOOP_PHASE(phase, member)
#define PLAYER_LOOP_SYSTEM(phase, member, system) #phase "/" #system,
#include "Runtime/Misc/PlayerLoopSystems.inc"
#undef PLAYER_LOOP_PHASE
#undef PLAYER_LOOP_SYSTEM
};

const char* const kPhaseNames[] = {
#define PLAYER_LOOP_PHASE(phase, member) #phase,
#define PLAYER_LOOP_SYSTEM(phase, member, system)
#include "Runtime/Misc/PlayerLoopSystems.inc"
#undef PLAYER_LOOP_PHASE
#undef PLAYER_LOOP_SYSTEM
};

const PlayerLoopPhaseIndex kSystemPhases[] = {
#define PLAYER_LOOP_PHASE(phase, member)
#define PLAYER_LOOP_SYSTEM(phase, member, system) kPlayerLoopPhase_##phase,
#include "Runtime/Misc/PlayerLoopSystems.inc"
#undef PLAYER_LOOP_PHASE
#undef PLAYER_LOOP_SYSTEM
};

static_assert(sizeof(kSystemNames) / sizeof(kSystemNames[0]) == kPlayerLoopSystemCount, "one name per system");
static_assert(kPlayerLoopSystemCount == 112, "the default loop holds 112 systems");
static_assert(kPlayerLoopPhaseCount == 7, "the default loop holds 7 phases");
static_assert(sizeof(PlayerFrameHooks) == 14 * sizeof(void*), "14 frame hooks");
} // namespace

PlayerLoopCallbacks& GetPlayerLoopCallbacks()
{
    return s_Callbacks;
}

const char* GetPlayerLoopSystemName(uint32_t system)
{
    return system < kPlayerLoopSystemCount ? kSystemNames[system] : nullptr;
}

const char* GetPlayerLoopPhaseName(uint32_t phase)
{
    return phase < kPlayerLoopPhaseCount ? kPhaseNames[phase] : nullptr;
}

// Past the end the answer is kPlayerLoopPhaseCount, which is no phase: GetPlayerLoopPhaseName
// turns it into null.
PlayerLoopPhaseIndex GetPlayerLoopSystemPhase(uint32_t system)
{
    return system < kPlayerLoopSystemCount ? kSystemPhases[system] : kPlayerLoopPhaseCount;
}

uint32_t GetPlayerLoopPhaseSystemCount(uint32_t phase)
{
    // Counted by scanning the whole table, so an out-of-range phase matches no entry and gives 0.
    uint32_t count = 0;
    for (uint32_t system = 0; system < kPlayerLoopSystemCount; ++system)
        count += kSystemPhases[system] == phase ? 1 : 0;
    return count;
}

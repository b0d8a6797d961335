#pragma once
#include <cstddef>
#include <cstdint>

// A module's per-frame step: no arguments, no result.
typedef void (*PlayerLoopStepFunction)();

// One index per system of the default player loop, in loop order (PlayerLoopSystems.inc), for
// example kPlayerLoopSystem_Update_ScriptRunBehaviourUpdate.
enum PlayerLoopSystemIndex : uint32_t
{
#define PLAYER_LOOP_PHASE(phase, member)
#define PLAYER_LOOP_SYSTEM(phase, member, system) kPlayerLoopSystem_##phase##_##system,
#include "Runtime/Misc/PlayerLoopSystems.inc"
#undef PLAYER_LOOP_PHASE
#undef PLAYER_LOOP_SYSTEM
    kPlayerLoopSystemCount
};

enum PlayerLoopPhaseIndex : uint32_t
{
#define PLAYER_LOOP_PHASE(phase, member) kPlayerLoopPhase_##phase,
#define PLAYER_LOOP_SYSTEM(phase, member, system)
#include "Runtime/Misc/PlayerLoopSystems.inc"
#undef PLAYER_LOOP_PHASE
#undef PLAYER_LOOP_SYSTEM
    kPlayerLoopPhaseCount
};

// "Update/ScriptRunBehaviourUpdate" for kPlayerLoopSystem_Update_ScriptRunBehaviourUpdate; null past
// the end.
const char* GetPlayerLoopSystemName(uint32_t system);
// "Update" for kPlayerLoopPhase_Update; null past the end.
const char* GetPlayerLoopPhaseName(uint32_t phase);
// The phase that holds a system, and how many systems each phase holds.
PlayerLoopPhaseIndex GetPlayerLoopSystemPhase(uint32_t system);
uint32_t GetPlayerLoopPhaseSystemCount(uint32_t phase);

// The frame's join points that are not loop systems: other modules hook into a few core steps and
// into the render-and-present routine here. Null until a module writes its hook at start-up; a null
// hook is skipped.
struct PlayerFrameHooks
{
    typedef void (*Hook)();
    typedef void (*IndexedHook)(int32_t index);

    Hook unused0;                     // 0: nobody
    Hook beforeUpdateCanvases;        // 1: canvas module, PlayerUpdateCanvases first
    Hook updateCanvases;              // 2: canvas module, PlayerUpdateCanvases second
    Hook emitCanvasGeometry;          // 3: canvas module, PlayerEmitCanvasGeometry second
    Hook beforeEmitCanvasGeometry;    // 4: canvas module, PlayerEmitCanvasGeometry first
    IndexedHook beforeDisplayCameras; // 5: canvas module, per display before its cameras
    IndexedHook afterDisplayCameras;  // 6: immediate-mode GUI, per display after its cameras
    Hook xrFrameStarted;              // 7: XR, PlayerSendFrameStarted first
    Hook xrFrameComplete;             // 8: XR, PlayerSendFrameComplete
    IndexedHook xrFramePostPresent;   // 9: XR, PlayerSendFramePostPresent, with 0
    Hook frameStartedThird;           // 10: nobody; PlayerSendFrameStarted third
    Hook beforeRender;                // 11: core, PlayerSendFrameStarted fourth
    Hook frameStartedSecond;          // 12: nobody; PlayerSendFrameStarted second
    IndexedHook cleanupCachedData;    // 13: text rendering, PlayerCleanupCachedData, with 0
};

// The step slots and, right after them, the frame hooks: one store binds or unbinds a module's
// step, so the loop never has to be rebuilt when modules come and go. Written on the main thread
// during start-up and module unload, outside PlayerLoop.
struct PlayerLoopCallbacks
{
    PlayerLoopStepFunction steps[kPlayerLoopSystemCount];
    PlayerFrameHooks hooks;
};

PlayerLoopCallbacks& GetPlayerLoopCallbacks();
inline PlayerLoopStepFunction* GetPlayerLoopStepSlots()
{
    return GetPlayerLoopCallbacks().steps;
}
inline PlayerFrameHooks& GetPlayerFrameHooks()
{
    return GetPlayerLoopCallbacks().hooks;
}

#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// The layer the touch dispatcher's ray looks at, and its mask.
constexpr int32_t kTouchTargetLayer = 10;
constexpr int32_t kTouchTargetLayerMask = 1 << kTouchTargetLayer;

// TouchTarget: a tappable sprite's handlers, called by the touch dispatcher for the object its ray
// hits. The plain events hear taps only while no swipe blocks them; the ignoring-block pair hears
// every tap. The scene wires the events to the level's scripts.
struct Game_TouchTarget
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* sound; // audio id of both pressed handlers; null or empty: silent
    VuruzEngine_Events_VuruzEvent* pressed;
    VuruzEngine_Events_VuruzEvent* released;
    VuruzEngine_Events_VuruzEvent* pressedIgnoringBlock;
    VuruzEngine_Events_VuruzEvent* releasedIgnoringBlock;
};
VO2ROD_DECLARE_CLASS(Game_TouchTarget);
VO2ROD_MANAGED_TYPE(Game_TouchTarget*, "TouchTarget", Game_TouchTarget);

// Moves the object onto the dispatcher's layer.
void TouchTarget_Start(Game_TouchTarget* self);
// The pressed pair raise their event unchecked: a target without one fails that call (null
// reference), as a mis-wired scene should. The released pair skip a missing event.
void TouchTarget_OnPressed(Game_TouchTarget* self);
void TouchTarget_OnPressedIgnoringBlock(Game_TouchTarget* self);
void TouchTarget_OnReleased(Game_TouchTarget* self);
void TouchTarget_OnReleasedIgnoringBlock(Game_TouchTarget* self);

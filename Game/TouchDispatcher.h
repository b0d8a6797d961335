#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The longest camera ray a tap follows, in world units.
constexpr float kTouchRayDistance = 20.0f;

// TouchDispatcher: the one behaviour per scene that turns the first finger into calls on the
// TouchTarget under it. Only frames where that finger begins or ends cast, each question afresh.
// A stroke blocks the plain release of its own last frame only when the scene's SwipeDetector
// updates first: scripts run in the order the scene lists them.
struct Game_TouchDispatcher
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(Game_TouchDispatcher);

void TouchDispatcher_Update(Game_TouchDispatcher* self);

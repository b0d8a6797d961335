#pragma once
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// A level main script for piece tests: every operation that the pieces call records a line
// ("StirDone", "PiecePlaced 3", "Swap"), and the fields the pieces read are set by the test.
struct GameTests_LevelProbe
{
    VuruzEngine_MonoBehaviour base;
    float revealDistance;
    ScriptingArray* colors;  // Color[]
    ScriptingArray* sprites; // Sprite[]
    bool swapping;
    bool locked;
    int32_t sortingCounter;
    VuruzEngine_GameObject* blockingObject;
    VuruzEngine_Events_VuruzEvent* darkNotification;
    VuruzEngine_Events_VuruzEvent* lightNotification;
    ScriptingArray* slotPlaces;  // Transform[5], by index
    ScriptingArray* finalPlaces; // Transform[5]
};
VO2ROD_DECLARE_CLASS(GameTests_LevelProbe);

std::vector<std::string> LevelProbe_TakeCalls();

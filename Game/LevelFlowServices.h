#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// What the level flow needs of the sound service (the sound toolkit's, replaceable) and of a text label
// (a UI text's; a test may replace it).
struct LevelFlowServices
{
    void (*playSound)(ScriptingString* audioId);
    // The audio id of the music playing now; null when none is.
    ScriptingString* (*playingMusic)();
    void (*stopMusic)(float fadeSeconds);
    void (*setLabelText)(VuruzEngine_Component* label, ScriptingString* text);
};

LevelFlowServices& GetLevelFlowServices();

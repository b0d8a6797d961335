#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// What the level flow needs of the sound service (the sound toolkit's, replaceable) and of a text label
// (empty until a label fills it: the label then keeps its text).
struct LevelFlowServices
{
    void (*playSound)(ScriptingString* audioId);
    // The audio id of the music playing now; null when none is.
    ScriptingString* (*playingMusic)();
    void (*stopMusic)(float fadeSeconds);
    void (*setLabelText)(VuruzEngine_Component* label, ScriptingString* text);
};

LevelFlowServices& GetLevelFlowServices();

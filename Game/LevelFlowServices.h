#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// What the level flow needs of the sound service and of a text label, which arrive after it: they
// fill these when they start. Until then the clear is silent, the music is never playing and the
// label keeps its text.
struct LevelFlowServices
{
    void (*playSound)(ScriptingString* audioId);
    // The audio id of the music playing now; null when none is.
    ScriptingString* (*playingMusic)();
    void (*stopMusic)(float fadeSeconds);
    void (*setLabelText)(VuruzEngine_Component* label, ScriptingString* text);
};

LevelFlowServices& GetLevelFlowServices();

#pragma once
#include "Tools/SampleBundle/Scripts/FrameCounter.h"

// PlayerSample.MessageLogger: logs the text that a "Ping" message brings.
struct PlayerSample_MessageLogger
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(PlayerSample_MessageLogger);

void MessageLogger_Ping(PlayerSample_MessageLogger* self, ScriptingString* text);

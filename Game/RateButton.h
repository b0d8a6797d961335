#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// RateButton: opens the store page (the URL is a scene setting) and reports the tap as a menu event.
struct RateButton
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* eventName;
    ScriptingString* url;
};
VO2ROD_DECLARE_CLASS(RateButton);

void RateButton_Click(RateButton* self);

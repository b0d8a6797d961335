#pragma once
#include "UI/Text/Text.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VersionLabel: shows the application's version under a fixed prefix in the text on its object.
struct VersionLabel
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_UI_Text* label;
};
VO2ROD_DECLARE_CLASS(VersionLabel);

extern const char* const kVersionPrefix;

// Without a text on the object the label stays unset and nothing is shown.
void VersionLabel_Awake(VersionLabel* self);

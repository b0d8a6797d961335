#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// ShareRateButtons: the callbacks the native plug-ins package makes on the share and rate behaviour.
struct ShareRateButtons
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(ShareRateButtons);

extern const char* const kShareText;

// Hands the package its settings object with this behaviour's object as the handler.
void ShareRateButtons_ApplySettings(ShareRateButtons* self);
bool ShareRateButtons_IsAvailable(ShareRateButtons* self);
void ShareRateButtons_SetShareText(ShareRateButtons* self);

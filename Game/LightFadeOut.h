#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_Light;

// LightFadeOut: dims the object's light to nothing over the fade time, then removes the light (the
// object stays).
struct Game_LightFadeOut
{
    VuruzEngine_MonoBehaviour base;
    float fadeTime;
    bool removeWhenDark;
    VuruzEngine_Light* light;
    float startIntensity;
};
VO2ROD_DECLARE_CLASS(Game_LightFadeOut);

void LightFadeOut_Start(Game_LightFadeOut* self);
void LightFadeOut_Update(Game_LightFadeOut* self);

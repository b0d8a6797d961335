#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// CameraAspectFit: screens narrower than the reference get a larger orthographic size, so that the
// visible width never falls below that of the reference screen at the base size.
struct Game_CameraAspectFit
{
    VuruzEngine_MonoBehaviour base;
    float baseSize;
    float referenceAspect;
    float screenHeight;
    float screenWidth;
    float aspect;
};
VO2ROD_DECLARE_CLASS(Game_CameraAspectFit);

void CameraAspectFit_Start(Game_CameraAspectFit* self);

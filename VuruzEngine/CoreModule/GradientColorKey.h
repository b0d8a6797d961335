#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"

// VuruzEngine.GradientColorKey: a colour at a time in 0..1; arrays of them come out of the engine by
// one block copy.
struct VuruzEngine_GradientColorKey
{
    VuruzEngine_Color color;
    float time;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GradientColorKey);

void GradientColorKey_ctor(VuruzEngine_GradientColorKey* self, VuruzEngine_Color color, float time);

#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.GradientAlphaKey: an alpha at a time in 0..1.
struct VuruzEngine_GradientAlphaKey
{
    float alpha;
    float time;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GradientAlphaKey);

void GradientAlphaKey_ctor(VuruzEngine_GradientAlphaKey* self, float alpha, float time);

#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.Light: a light source; its settings live in the engine's light block.
struct VuruzEngine_Light
{
    VuruzEngine_Behaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Light);

VuruzEngine_Color Light_get_color(VuruzEngine_Light* self);
void Light_set_color(VuruzEngine_Light* self, VuruzEngine_Color value);
// Negative values are stored as 0.
float Light_get_intensity(VuruzEngine_Light* self);
void Light_set_intensity(VuruzEngine_Light* self, float value);
// Clamped to 0..1 with a warning when the value had to change.
float Light_get_shadowStrength(VuruzEngine_Light* self);
void Light_set_shadowStrength(VuruzEngine_Light* self, float value);

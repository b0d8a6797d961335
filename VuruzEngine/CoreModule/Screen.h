#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Resolution.h"

// VuruzEngine.Screen: the device screen as the engine's screen manager reports it.
struct VuruzEngine_Screen
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Screen);

int32_t Screen_get_width();
int32_t Screen_get_height();
float Screen_get_dpi();
int32_t Screen_get_orientation();
VuruzEngine_Resolution Screen_get_currentResolution();

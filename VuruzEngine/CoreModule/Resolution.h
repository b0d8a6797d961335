#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Resolution: a screen mode, copied whole from the screen manager.
struct VuruzEngine_Resolution
{
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_RefreshRate;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Resolution);

int32_t Resolution_get_width(VuruzEngine_Resolution* self);
int32_t Resolution_get_height(VuruzEngine_Resolution* self);
int32_t Resolution_get_refreshRate(VuruzEngine_Resolution* self);

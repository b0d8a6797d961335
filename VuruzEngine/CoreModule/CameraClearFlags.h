#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.CameraClearFlags: what a camera clears before it draws. Color and SolidColor are one value.
struct VuruzEngine_CameraClearFlags
{
    int32_t value__;
};
struct VuruzEngine_CameraClearFlags_StaticFields
{
    int32_t Skybox;
    int32_t Color;
    int32_t SolidColor;
    int32_t Depth;
    int32_t Nothing;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_CameraClearFlags);

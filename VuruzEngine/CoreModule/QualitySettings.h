#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.QualitySettings: the project's active colour space (1 linear).
struct VuruzEngine_QualitySettings
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_QualitySettings);

int32_t QualitySettings_get_activeColorSpace();

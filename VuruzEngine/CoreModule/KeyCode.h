#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.KeyCode: the engine's key codes (the legacy input manager's table).
struct VuruzEngine_KeyCode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_KeyCode);

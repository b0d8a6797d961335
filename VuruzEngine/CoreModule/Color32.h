#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"

// VuruzEngine.Color32: four bytes; as a little-endian 32-bit word r is the lowest byte, a the highest.
struct VuruzEngine_Color32
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Color32);

void Color32_ctor(VuruzEngine_Color32* self, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Each channel clamped to [0, 1], times 255, truncated: 0.5 gives 127, 0.999 gives 254, NaN gives 0.
VuruzEngine_Color32 Color32_op_Implicit_FromColor(VuruzEngine_Color c);
// Each byte divided by 255.
VuruzEngine_Color Color32_op_Implicit_ToColor(VuruzEngine_Color32 c);
ScriptingString* Color32_ToString(VuruzEngine_Color32* self);

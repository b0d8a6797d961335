#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector4.h"

// VuruzEngine.Color: four floats, the layout of the engine's ColorRGBAf. Nothing is clamped on
// storage: HDR values above 1 and negative values pass through the arithmetic.
struct VuruzEngine_Color
{
    float r;
    float g;
    float b;
    float a;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Color);

void Color_ctor(VuruzEngine_Color* self, float r, float g, float b, float a);
// Opaque.
void Color_ctor(VuruzEngine_Color* self, float r, float g, float b);

// Fresh values on every call; none is cached.
VuruzEngine_Color Color_get_red();
VuruzEngine_Color Color_get_green();
VuruzEngine_Color Color_get_blue();
VuruzEngine_Color Color_get_white();
VuruzEngine_Color Color_get_black();
VuruzEngine_Color Color_get_yellow();
VuruzEngine_Color Color_get_clear();

// Per channel, alpha included.
VuruzEngine_Color Color_op_Addition(VuruzEngine_Color a, VuruzEngine_Color b);
VuruzEngine_Color Color_op_Subtraction(VuruzEngine_Color a, VuruzEngine_Color b);
VuruzEngine_Color Color_op_Multiply(VuruzEngine_Color a, VuruzEngine_Color b);
VuruzEngine_Color Color_op_Multiply(VuruzEngine_Color a, float b);
// Tolerant, as Vector4's ==.
bool Color_op_Equality(VuruzEngine_Color lhs, VuruzEngine_Color rhs);
bool Color_op_Inequality(VuruzEngine_Color lhs, VuruzEngine_Color rhs);

// Equals(object): only a boxed Color can be equal. Equals(Color) is exact per channel, NaN equal to
// NaN, and agrees with GetHashCode (the Vector4 hash of the channels).
bool Color_Equals(VuruzEngine_Color* self, ScriptingObject* other);
bool Color_Equals(VuruzEngine_Color* self, VuruzEngine_Color other);
int32_t Color_GetHashCode(VuruzEngine_Color* self);
ScriptingString* Color_ToString(VuruzEngine_Color* self);

// t clamped to [0, 1].
VuruzEngine_Color Color_Lerp(VuruzEngine_Color a, VuruzEngine_Color b, float t);
// rgb through the engine's gamma curves; alpha unchanged.
VuruzEngine_Color Color_get_linear(VuruzEngine_Color* self);
VuruzEngine_Color Color_get_gamma(VuruzEngine_Color* self);
// The largest of r, g and b.
float Color_get_maxChannel(VuruzEngine_Color* self);

VuruzEngine_Vector4 Color_op_Implicit_ToVector4(VuruzEngine_Color c);
VuruzEngine_Color Color_op_Implicit_FromVector4(VuruzEngine_Vector4 v);

// Hue, saturation and value in 0..1 (hue wraps once either way); alpha 1. Without hdr, rgb is
// clamped to [0, 1], except for grey (S == 0), which is returned as V.
VuruzEngine_Color Color_HSVToRGB(float H, float S, float V);
VuruzEngine_Color Color_HSVToRGB(float H, float S, float V, bool hdr);

// "RRGGBB" in upper-case hexadecimal, each channel rounded half to even and clamped to 0..255.
ScriptingString* ColorToHexRGB(VuruzEngine_Color color);

/*
 * Implements the four-float colour: constants, arithmetic, comparison, interpolation, colour-space
 * and HSV conversion, and text output. Most results are built through Make, which keeps the
 * channel order in one place. Comparison and hashing convert to Vector4 and use its rules.
 * Channels are not limited to 0..1, except where a function clamps explicitly. Only the fields and
 * the three object overrides are registered as managed members.
 */
#include "VuruzEngine/CoreModule/Color.h"
#include <cstddef>
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Vector4.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_Color) == 16, "four floats, as the engine's colour");
static_assert(offsetof(VuruzEngine_Color, g) == 4 && offsetof(VuruzEngine_Color, b) == 8 &&
                  offsetof(VuruzEngine_Color, a) == 12,
              "r, g, b, a in order");

namespace
{
VuruzEngine_Color Make(float r, float g, float b, float a)
{
    VuruzEngine_Color color;
    Color_ctor(&color, r, g, b, a);
    return color;
}

// Overloaded members are registered under unique names; the overrides take the boxed value's address.
bool BoxedEquals(VuruzEngine_Color* self, ScriptingObject* other)
{
    return Color_Equals(self, other);
}

ScriptingObject* BoxByte(int32_t value)
{
    // Cannot wrap, because HexChannel has already limited the value to 0..255.
    const uint8_t byte = static_cast<uint8_t>(value);
    return scripting_value_box(VO2ROD_CLASS(System_Byte), &byte);
}

int32_t HexChannel(float channel)
{
    // Clamping comes after scaling and rounding: 1.0 gives 255, 2.0 gives 510 and then 255, and a
    // negative channel gives 0.
    return Mathf_Clamp(Mathf_RoundToInt(channel * 255.0f), 0, 255);
}
} // namespace

void Color_ctor(VuruzEngine_Color* self, float r, float g, float b, float a)
{
    self->r = r;
    self->g = g;
    self->b = b;
    self->a = a;
}

void Color_ctor(VuruzEngine_Color* self, float r, float g, float b)
{
    Color_ctor(self, r, g, b, 1.0f);
}

VuruzEngine_Color Color_get_red()
{
    return Make(1.0f, 0.0f, 0.0f, 1.0f);
}

VuruzEngine_Color Color_get_green()
{
    return Make(0.0f, 1.0f, 0.0f, 1.0f);
}

VuruzEngine_Color Color_get_blue()
{
    return Make(0.0f, 0.0f, 1.0f, 1.0f);
}

VuruzEngine_Color Color_get_white()
{
    return Make(1.0f, 1.0f, 1.0f, 1.0f);
}

VuruzEngine_Color Color_get_black()
{
    return Make(0.0f, 0.0f, 0.0f, 1.0f);
}

VuruzEngine_Color Color_get_yellow()
{
    // 235/255 and 4/255.
    return Make(1.0f, 0.921568632f, 0.0156862754f, 1.0f);
}

VuruzEngine_Color Color_get_clear()
{
    return Make(0.0f, 0.0f, 0.0f, 0.0f);
}

VuruzEngine_Color Color_op_Addition(VuruzEngine_Color a, VuruzEngine_Color b)
{
    // Alpha is added like the other channels, so two opaque colours sum to an alpha of 2. The
    // operators below treat alpha the same way.
    return Make(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
}

VuruzEngine_Color Color_op_Subtraction(VuruzEngine_Color a, VuruzEngine_Color b)
{
    return Make(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
}

VuruzEngine_Color Color_op_Multiply(VuruzEngine_Color a, VuruzEngine_Color b)
{
    return Make(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

VuruzEngine_Color Color_op_Multiply(VuruzEngine_Color a, float b)
{
    return Make(a.r * b, a.g * b, a.b * b, a.a * b);
}

// Uses Vector4's == operator, whereas Color_Equals uses Vector4_Equals; the two comparisons follow
// separate rules.
bool Color_op_Equality(VuruzEngine_Color lhs, VuruzEngine_Color rhs)
{
    return Vector4_op_Equality(Color_op_Implicit_ToVector4(lhs), Color_op_Implicit_ToVector4(rhs));
}

bool Color_op_Inequality(VuruzEngine_Color lhs, VuruzEngine_Color rhs)
{
    return !Color_op_Equality(lhs, rhs);
}

bool Color_Equals(VuruzEngine_Color* self, ScriptingObject* other)
{
    // The class must match exactly, so a boxed Vector4 with the same four numbers is unequal. Null
    // is tested before its class is read.
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Color))
        return false;
    return Color_Equals(self, *static_cast<VuruzEngine_Color*>(scripting_object_unbox(other)));
}

bool Color_Equals(VuruzEngine_Color* self, VuruzEngine_Color other)
{
    // Vector4's exact Equals is the float Equals per channel.
    VuruzEngine_Vector4 vector = Color_op_Implicit_ToVector4(*self);
    return Vector4_Equals(&vector, Color_op_Implicit_ToVector4(other));
}

int32_t Color_GetHashCode(VuruzEngine_Color* self)
{
    // Hashes the same Vector4 that Color_Equals compares. Keep the two on one conversion, or equal
    // colours could land in different hash buckets.
    VuruzEngine_Vector4 vector = Color_op_Implicit_ToVector4(*self);
    return Vector4_GetHashCode(&vector);
}

ScriptingString* Color_ToString(VuruzEngine_Color* self)
{
    const float channels[] = {self->r, self->g, self->b, self->a};
    return FormatHelper_Format(scripting_string_new("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})"), BoxSingles(channels, 4));
}

VuruzEngine_Color Color_Lerp(VuruzEngine_Color a, VuruzEngine_Color b, float t)
{
    // With t limited to 0..1 the result never runs past b: t of 3 acts as 1. From 0.2 to 0.6 at t
    // 0.5, a channel gives 0.4.
    t = Mathf_Clamp01(t);
    return Make(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

VuruzEngine_Color Color_get_linear(VuruzEngine_Color* self)
{
    // Alpha is copied unconverted, here and in Color_get_gamma, since it is coverage and not
    // light.
    return Make(Mathf_GammaToLinearSpace(self->r), Mathf_GammaToLinearSpace(self->g),
                Mathf_GammaToLinearSpace(self->b), self->a);
}

VuruzEngine_Color Color_get_gamma(VuruzEngine_Color* self)
{
    return Make(Mathf_LinearToGammaSpace(self->r), Mathf_LinearToGammaSpace(self->g),
                Mathf_LinearToGammaSpace(self->b), self->a);
}

float Color_get_maxChannel(VuruzEngine_Color* self)
{
    // Alpha is left out, so opaque black gives 0.
    return Mathf_Max(Mathf_Max(self->r, self->g), self->b);
}

VuruzEngine_Vector4 Color_op_Implicit_ToVector4(VuruzEngine_Color c)
{
    VuruzEngine_Vector4 vector;
    Vector4_ctor(&vector, c.r, c.g, c.b, c.a);
    return vector;
}

VuruzEngine_Color Color_op_Implicit_FromVector4(VuruzEngine_Vector4 v)
{
    return Make(v.x, v.y, v.z, v.w);
}

VuruzEngine_Color Color_HSVToRGB(float H, float S, float V)
{
    return Color_HSVToRGB(H, S, V, true);
}

VuruzEngine_Color Color_HSVToRGB(float H, float S, float V, bool hdr)
{
    // Grey is returned as it is, even above 1 without hdr.
    if (S == 0.0f)
        return Make(V, V, V, 1.0f);
    if (V == 0.0f)
        return Make(0.0f, 0.0f, 0.0f, 1.0f);

    // Splits the hue circle into six sectors: i is the sector and f the position within it. For H
    // 0.25, S 1 and V 1, h is 1.5, i is 1 and f is 0.5, so p is 0, q is 0.5 and the result is
    // (0.5, 1, 0).
    const float h = H * 6.0f;
    // Saturating, so a NaN or huge hue is no undefined conversion.
    const int32_t i = Mathf_FloorToInt(h);
    const float f = h - static_cast<float>(i);
    const float p = V * (1.0f - S);
    const float q = V * (1.0f - S * f);
    const float t = V * (1.0f - S * (1.0f - f));

    // Also the result for any sector outside -1..6, which matches no case and stays opaque black.
    VuruzEngine_Color color = Make(0.0f, 0.0f, 0.0f, 1.0f);
    // -1 and 6 come from a hue just outside 0..1: they wrap to the neighbouring sector.
    switch (i)
    {
    case 0:
    // A hue of exactly 1 gives i 6 and f 0, so t equals p and the colour is the same as for hue 0.
    case 6:
        color = Make(V, t, p, 1.0f);
        break;
    case 1:
        color = Make(q, V, p, 1.0f);
        break;
    case 2:
        color = Make(p, V, t, 1.0f);
        break;
    case 3:
        color = Make(p, q, V, 1.0f);
        break;
    case 4:
        color = Make(t, p, V, 1.0f);
        break;
    // For H -0.05, h is -0.3, i is -1 and f is 0.7: just below red, as sector 5 ends.
    case -1:
    case 5:
        color = Make(V, p, q, 1.0f);
        break;
    default:
        break;
    }
    if (!hdr)
    {
        // Only a V or S outside the usual range makes this matter: V of 2 is cut to 1.
        color.r = Mathf_Clamp(color.r, 0.0f, 1.0f);
        color.g = Mathf_Clamp(color.g, 0.0f, 1.0f);
        color.b = Mathf_Clamp(color.b, 0.0f, 1.0f);
    }
    return color;
}

ScriptingString* ColorToHexRGB(VuruzEngine_Color color)
{
    ScriptingObject* r = BoxByte(HexChannel(color.r));
    ScriptingObject* g = BoxByte(HexChannel(color.g));
    ScriptingObject* b = BoxByte(HexChannel(color.b));
    // Two digits per channel and no alpha: Color_get_yellow gives "FFEB04".
    return String_Format3(scripting_string_new("{0:X2}{1:X2}{2:X2}"), r, g, b);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Color, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Color",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(r, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(g, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(b, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(a, "System.Single", kFieldAttrPublic);
    // Boxed colours (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Color_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Color_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

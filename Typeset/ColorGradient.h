#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Typeset.TYP_ColorGradient: a colour-gradient preset of the rich-text tags, found by name hash
// through the material-reference registry.
struct Typeset_TYP_ColorGradient
{
    VuruzEngine_ScriptableObject base;
    int32_t colorMode;
    VuruzEngine_Color topLeft;
    VuruzEngine_Color topRight;
    VuruzEngine_Color bottomLeft;
    VuruzEngine_Color bottomRight;
};
struct Typeset_TYP_ColorGradient_StaticFields
{
    VuruzEngine_Color k_DefaultColor;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_ColorGradient);
VO2ROD_MANAGED_TYPE(Typeset_TYP_ColorGradient*, "Typeset.TYP_ColorGradient", Typeset_TYP_ColorGradient);

// Four corners, the only mode the constructors set.
constexpr int32_t kColorGradientFourCornersGradient = 3;

// White corners.
void TYP_ColorGradient_ctor(Typeset_TYP_ColorGradient* self);
void TYP_ColorGradient_ctor(Typeset_TYP_ColorGradient* self, VuruzEngine_Color color);
void TYP_ColorGradient_ctor(Typeset_TYP_ColorGradient* self, VuruzEngine_Color topLeft, VuruzEngine_Color topRight,
                            VuruzEngine_Color bottomLeft, VuruzEngine_Color bottomRight);

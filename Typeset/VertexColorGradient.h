#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Color.h"

// Typeset.VertexGradient: the four corner colours a text's quads are tinted with.
struct Typeset_VertexGradient
{
    VuruzEngine_Color topLeft;
    VuruzEngine_Color topRight;
    VuruzEngine_Color bottomLeft;
    VuruzEngine_Color bottomRight;
};
VO2ROD_DECLARE_CLASS(Typeset_VertexGradient);
VO2ROD_MANAGED_TYPE(Typeset_VertexGradient, "Typeset.VertexGradient", Typeset_VertexGradient);

#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Color.h"

// Typeset.VertexColorGradient: the four corner colours a text's quads are tinted with.
struct Typeset_VertexColorGradient
{
    VuruzEngine_Color topLeft;
    VuruzEngine_Color topRight;
    VuruzEngine_Color bottomLeft;
    VuruzEngine_Color bottomRight;
};
VO2ROD_DECLARE_CLASS(Typeset_VertexColorGradient);
VO2ROD_MANAGED_TYPE(Typeset_VertexColorGradient, "Typeset.VertexColorGradient", Typeset_VertexColorGradient);

// Every corner takes the one colour.
void VertexColorGradient_ctor(Typeset_VertexColorGradient* self, VuruzEngine_Color color);
// Stored in argument order.
void VertexColorGradient_ctor(Typeset_VertexColorGradient* self, VuruzEngine_Color topLeft, VuruzEngine_Color topRight,
                              VuruzEngine_Color bottomLeft, VuruzEngine_Color bottomRight);

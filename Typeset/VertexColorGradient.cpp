/*
 * Builds four-corner colour values, from one shared colour or from four separate ones, and
 * registers the struct with the scripting runtime, whose two constructors end in the same two
 * overloads that native code calls.
 */
#include "Typeset/VertexColorGradient.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

void VertexColorGradient_ctor(Typeset_VertexColorGradient* self, VuruzEngine_Color color)
{
    *self = Typeset_VertexColorGradient{color, color, color, color};
}

void VertexColorGradient_ctor(Typeset_VertexColorGradient* self, VuruzEngine_Color topLeft, VuruzEngine_Color topRight,
                              VuruzEngine_Color bottomLeft, VuruzEngine_Color bottomRight)
{
    *self = Typeset_VertexColorGradient{topLeft, topRight, bottomLeft, bottomRight};
}

namespace
{
// The two overloads share one name, which alone doesn't say which function a registration row
// means; this wrapper and the next give each a name of its own.
void CtorOne(Typeset_VertexColorGradient* self, VuruzEngine_Color color)
{
    VertexColorGradient_ctor(self, color);
}

void CtorFour(Typeset_VertexColorGradient* self, VuruzEngine_Color topLeft, VuruzEngine_Color topRight,
              VuruzEngine_Color bottomLeft, VuruzEngine_Color bottomRight)
{
    VertexColorGradient_ctor(self, topLeft, topRight, bottomLeft, bottomRight);
}
} // namespace

VO2ROD_VALUETYPE_BEGIN(Typeset_VertexColorGradient, VUZ_TYPESET_IMAGE, "Typeset", "VertexColorGradient",
                       kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(topLeft, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(topRight, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(bottomLeft, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(bottomRight, "VuruzEngine.Color", kFieldAttrPublic);
    // Both constructors are registered under the one name and told apart by their parameter lists:
    // one colour or four.
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", CtorOne, "System.Void", "VuruzEngine.Color", ctor);
    VO2ROD_METHOD(".ctor", CtorFour, "System.Void", "VuruzEngine.Color,VuruzEngine.Color,VuruzEngine.Color,VuruzEngine.Color",
                  ctor);
VO2ROD_CLASS_END()

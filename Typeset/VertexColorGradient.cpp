#include "Typeset/VertexGradient.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

VO2ROD_VALUETYPE_BEGIN(Typeset_VertexGradient, VUZ_TYPESET_IMAGE, "Typeset", "VertexGradient",
                       kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(topLeft, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(topRight, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(bottomLeft, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(bottomRight, "VuruzEngine.Color", kFieldAttrPublic);
VO2ROD_CLASS_END()

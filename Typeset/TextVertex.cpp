/*
 * Registers the vertex struct as a public managed value type, its fields listed in the order the
 * struct declares them and each paired with its managed type name.
 */
#include "Typeset/TextVertex.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_Vertex, VUZ_TYPESET_IMAGE, "Typeset", "TYP_Vertex", kTypeAttrPublic)
    VO2ROD_FIELD(position, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(uv, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(uv2, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(uv4, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(color, "VuruzEngine.Color32", kFieldAttrPublic);
VO2ROD_CLASS_END()

/*
 * Registers the box value type with the runtime, exposing its two corners as public Vector2
 * fields.
 */
#include "Typeset/Extents.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

VO2ROD_VALUETYPE_BEGIN(Typeset_Extents, VUZ_TYPESET_IMAGE, "Typeset", "Extents", kTypeAttrPublic)
    VO2ROD_FIELD(min, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(max, "VuruzEngine.Vector2", kFieldAttrPublic);
VO2ROD_CLASS_END()

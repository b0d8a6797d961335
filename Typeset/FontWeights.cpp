/*
 * Registers the value type that pairs a regular and an italic font, so that managed code can hold
 * both references.
 */
#include "Typeset/FontWeights.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_FontWeights, VUZ_TYPESET_IMAGE, "Typeset", "TYP_FontWeights",
                       kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(regularTypeface, "Typeset.TYP_FontAsset", kFieldAttrPublic);
    VO2ROD_FIELD(italicTypeface, "Typeset.TYP_FontAsset", kFieldAttrPublic);
VO2ROD_CLASS_END()

/*
 * Registers the page record with the script runtime as a public value type, binding its five
 * fields in declaration order to managed field types.
 */
#include "Typeset/PageInfo.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_PageInfo, VUZ_TYPESET_IMAGE, "Typeset", "TYP_PageInfo", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(firstCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(lastCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(ascender, "System.Single", field);
    VO2ROD_FIELD(baseLine, "System.Single", field);
    VO2ROD_FIELD(descender, "System.Single", field);
VO2ROD_CLASS_END()

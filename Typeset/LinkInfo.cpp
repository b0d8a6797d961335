#include "Typeset/LinkInfo.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_LinkInfo, VUZ_TYPESET_IMAGE, "Typeset", "TYP_LinkInfo", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(textComponent, "Typeset.TYP_Text", field);
    VO2ROD_FIELD(hashCode, "System.Int32", field);
    VO2ROD_FIELD(linkIdFirstCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(linkIdLength, "System.Int32", field);
    VO2ROD_FIELD(linkTextFirstCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(linkTextLength, "System.Int32", field);
    VO2ROD_FIELD(linkId, "System.Char[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

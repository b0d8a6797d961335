/*
 * Describes the tag attribute record to the managed runtime as a public value type of five public
 * 32-bit integers, in the struct's own order.
 */
#include "Typeset/TagAttribute.h"
#include "Typeset/TypesetImage.h"

VO2ROD_VALUETYPE_BEGIN(Typeset_TagAttribute, VUZ_TYPESET_IMAGE, "Typeset", "TagAttribute", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(nameHashCode, "System.Int32", field);
    VO2ROD_FIELD(valueType, "System.Int32", field);
    VO2ROD_FIELD(valueStartIndex, "System.Int32", field);
    VO2ROD_FIELD(valueLength, "System.Int32", field);
    VO2ROD_FIELD(valueHashCode, "System.Int32", field);
VO2ROD_CLASS_END()

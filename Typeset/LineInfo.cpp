/*
 * Describes the line record to the managed runtime, field by field, with no logic of its own.
 */
#include "Typeset/LineInfo.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_LineInfo, VUZ_TYPESET_IMAGE, "Typeset", "TYP_LineInfo", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    // Each entry names a struct member and spells out its managed type by hand: System.Int32 for
    // int32_t and System.Single for float. A member that is added, renamed or given another type
    // in the struct needs the same change here, and the order is kept equal to the struct's so
    // that the two lists can be compared.
    VO2ROD_FIELD(controlCharacterCount, "System.Int32", field);
    VO2ROD_FIELD(characterCount, "System.Int32", field);
    VO2ROD_FIELD(visibleCharacterCount, "System.Int32", field);
    VO2ROD_FIELD(spaceCount, "System.Int32", field);
    VO2ROD_FIELD(wordCount, "System.Int32", field);
    VO2ROD_FIELD(firstCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(firstVisibleCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(lastCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(lastVisibleCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(length, "System.Single", field);
    VO2ROD_FIELD(lineHeight, "System.Single", field);
    VO2ROD_FIELD(ascender, "System.Single", field);
    VO2ROD_FIELD(baseline, "System.Single", field);
    VO2ROD_FIELD(descender, "System.Single", field);
    VO2ROD_FIELD(maxAdvance, "System.Single", field);
    VO2ROD_FIELD(width, "System.Single", field);
    VO2ROD_FIELD(marginLeft, "System.Single", field);
    VO2ROD_FIELD(marginRight, "System.Single", field);
    VO2ROD_FIELD(alignment, "System.Int32", field);
    VO2ROD_FIELD(lineExtents, "Typeset.Extents", field);
VO2ROD_CLASS_END()

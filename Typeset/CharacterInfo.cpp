/*
 * Describes the per-character record to the scripting runtime as a value type, field by field,
 * with the managed type name of each. It holds no logic: the layout itself is the struct in the
 * header, and this table has to stay in step with it.
 */
#include "Typeset/CharacterInfo.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/TypesetImage.h"

// The entries follow the member order of the struct. A member that is added, renamed or retyped
// there needs the same change here.
VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_CharacterInfo, VUZ_TYPESET_IMAGE, "Typeset", "TYP_CharacterInfo", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    // System.Char is a 16-bit unit, which matches the uint16_t member.
    VO2ROD_FIELD(character, "System.Char", field);
    VO2ROD_FIELD(index, "System.Int32", field);
    // Registered as a plain Int32, as the member is an int32_t and not the enum type.
    VO2ROD_FIELD(elementType, "System.Int32", field);
    VO2ROD_FIELD(textElement, "Typeset.TYP_TextElement", field);
    VO2ROD_FIELD(fontAsset, "Typeset.TYP_FontAsset", field);
    VO2ROD_FIELD(spriteAsset, "Typeset.TYP_SpriteAsset", field);
    VO2ROD_FIELD(spriteIndex, "System.Int32", field);
    VO2ROD_FIELD(material, "VuruzEngine.Material", field);
    VO2ROD_FIELD(materialReferenceIndex, "System.Int32", field);
    VO2ROD_FIELD(isUsingAlternateTypeface, "System.Boolean", field);
    VO2ROD_FIELD(pointSize, "System.Single", field);
    VO2ROD_FIELD(lineNumber, "System.Int32", field);
    VO2ROD_FIELD(pageNumber, "System.Int32", field);
    VO2ROD_FIELD(vertexIndex, "System.Int32", field);
    // The corners run top left, bottom left, top right, bottom right, and the four positions after
    // them keep the same order.
    VO2ROD_FIELD(vertex_TL, "Typeset.TYP_Vertex", field);
    VO2ROD_FIELD(vertex_BL, "Typeset.TYP_Vertex", field);
    VO2ROD_FIELD(vertex_TR, "Typeset.TYP_Vertex", field);
    VO2ROD_FIELD(vertex_BR, "Typeset.TYP_Vertex", field);
    VO2ROD_FIELD(topLeft, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(bottomLeft, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(topRight, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(bottomRight, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(origin, "System.Single", field);
    VO2ROD_FIELD(ascender, "System.Single", field);
    VO2ROD_FIELD(baseLine, "System.Single", field);
    VO2ROD_FIELD(descender, "System.Single", field);
    VO2ROD_FIELD(xAdvance, "System.Single", field);
    VO2ROD_FIELD(aspectRatio, "System.Single", field);
    VO2ROD_FIELD(scale, "System.Single", field);
    VO2ROD_FIELD(color, "VuruzEngine.Color32", field);
    VO2ROD_FIELD(underlineColor, "VuruzEngine.Color32", field);
    VO2ROD_FIELD(strikethroughColor, "VuruzEngine.Color32", field);
    VO2ROD_FIELD(highlightColor, "VuruzEngine.Color32", field);
    // The style is also registered as a plain Int32, in line with its int32_t member.
    VO2ROD_FIELD(style, "System.Int32", field);
    VO2ROD_FIELD(isVisible, "System.Boolean", field);
VO2ROD_CLASS_END()

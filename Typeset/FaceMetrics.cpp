/*
 * Creates face metrics records and registers their class, a public serializable one whose fields
 * are all public. The constructor assigns nothing, so real values come from whoever fills the
 * record. ReadFontDefinition of the font asset later treats a 0 in scale, capHeight,
 * strikethroughOffset or atlasPadding as not set and derives a value in its place.
 */
#include "Typeset/FaceMetrics.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

Typeset_TYP_FaceMetrics* TYP_FaceMetrics_New()
{
    // Does not call Ctor itself. That makes no difference while its body is empty, but
    // initialisation added there would need a call here too.
    return reinterpret_cast<Typeset_TYP_FaceMetrics*>(scripting_object_new(VO2ROD_CLASS(Typeset_TYP_FaceMetrics)));
}

namespace
{
void Ctor(Typeset_TYP_FaceMetrics*)
{
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_TYP_FaceMetrics, VUZ_TYPESET_IMAGE, "Typeset", "TYP_FaceMetrics", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(familyName, "System.String", field);
    VO2ROD_FIELD(pointSize, "System.Single", field);
    VO2ROD_FIELD(scale, "System.Single", field);
    // SetGlyphs of the font asset overwrites this with the number of glyphs it is given.
    VO2ROD_FIELD(characterCount, "System.Int32", field);
    VO2ROD_FIELD(lineHeight, "System.Single", field);
    VO2ROD_FIELD(baseline, "System.Single", field);
    VO2ROD_FIELD(ascender, "System.Single", field);
    VO2ROD_FIELD(capHeight, "System.Single", field);
    VO2ROD_FIELD(descender, "System.Single", field);
    VO2ROD_FIELD(centerLine, "System.Single", field);
    VO2ROD_FIELD(superscriptOffset, "System.Single", field);
    VO2ROD_FIELD(subscriptOffset, "System.Single", field);
    VO2ROD_FIELD(subSize, "System.Single", field);
    VO2ROD_FIELD(underlineOffset, "System.Single", field);
    VO2ROD_FIELD(underlineThickness, "System.Single", field);
    VO2ROD_FIELD(strikethroughOffset, "System.Single", field);
    VO2ROD_FIELD(strikethroughThickness, "System.Single", field);
    VO2ROD_FIELD(tabWidth, "System.Single", field);
    VO2ROD_FIELD(atlasPadding, "System.Single", field);
    VO2ROD_FIELD(atlasWidth, "System.Single", field);
    VO2ROD_FIELD(atlasHeight, "System.Single", field);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

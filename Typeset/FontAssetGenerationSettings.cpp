/*
 * Registers the value type holding the settings a font atlas was generated with, so the runtime
 * can serialize it inside a font asset.
 */
#include "Typeset/FontAssetGenerationSettings.h"
#include "Typeset/TypesetImage.h"

VO2ROD_VALUETYPE_BEGIN(Typeset_FontAssetGenerationSettings, VUZ_TYPESET_IMAGE, "Typeset", "FontAssetGenerationSettings",
                       kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(sourceFont, "System.String", kFieldAttrPublic);
    // A whole number here, whereas pointSize in TYP_FaceMetrics is a float.
    VO2ROD_FIELD(pointSize, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(padding, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(atlasWidth, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(atlasHeight, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(renderMode, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(characters, "System.String", kFieldAttrPublic);
VO2ROD_CLASS_END()

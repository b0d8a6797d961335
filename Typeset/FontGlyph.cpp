/*
 * Creates and clones font glyph objects and registers their managed class.
 */
#include "Typeset/FontGlyph.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

Typeset_TYP_FontGlyph* TYP_FontGlyph_New()
{
    return reinterpret_cast<Typeset_TYP_FontGlyph*>(scripting_object_new(VO2ROD_CLASS(Typeset_TYP_FontGlyph)));
}

Typeset_TYP_FontGlyph* TYP_FontGlyph_Clone(const Typeset_TYP_FontGlyph* self)
{
    // The copy is made by the text element's code, told to use the glyph class so that the result
    // is a glyph; the casts rely on base being the struct's first member.
    return reinterpret_cast<Typeset_TYP_FontGlyph*>(
        TYP_TextElement_CloneAs(&self->base, VO2ROD_CLASS(Typeset_TYP_FontGlyph)));
}

namespace
{
void Ctor(Typeset_TYP_FontGlyph*)
{
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_TYP_FontGlyph, VUZ_TYPESET_IMAGE, "Typeset", "TYP_FontGlyph",
                   VO2ROD_DEF(Typeset_TYP_TextElement), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Clone", TYP_FontGlyph_Clone, "Typeset.TYP_FontGlyph", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

/*
 * Creates and registers the managed record of one kerning pair. A pair can be described in two
 * ways: by a full adjustment for each glyph, or by a single legacy offset. Each constructor fills
 * one form and leaves the other at the zeros of a new object. The legacy form takes effect as an
 * adjustment only once ConvertLegacyOffset has copied it across.
 */
#include "Typeset/KerningPairRecord.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

typedef Typeset_KerningPairRecord Pair;

Typeset_KerningPairRecord* KerningPairRecord_New()
{
    // No constructor runs here; the managed parameterless one is empty, so a zeroed object is
    // already a complete pair.
    return reinterpret_cast<Pair*>(scripting_object_new(VO2ROD_CLASS(Typeset_KerningPairRecord)));
}

Typeset_KerningPairRecord* KerningPairRecord_New(uint32_t first, uint32_t second, float offset)
{
    Pair* pair = KerningPairRecord_New();
    pair->m_FirstGlyph = first;
    pair->m_SecondGlyph = second;
    // Only the legacy field is set. Both adjustments stay zero until ConvertLegacyOffset is called
    // on the pair.
    pair->xOffset = offset;
    return pair;
}

Typeset_KerningPairRecord* KerningPairRecord_New(uint32_t first, Typeset_GlyphAdjustment firstAdjustments,
                                                 uint32_t second, Typeset_GlyphAdjustment secondAdjustments)
{
    Pair* pair = KerningPairRecord_New();
    pair->m_FirstGlyph = first;
    pair->m_FirstGlyphAdjustments = firstAdjustments;
    pair->m_SecondGlyph = second;
    pair->m_SecondGlyphAdjustments = secondAdjustments;
    return pair;
}

void KerningPairRecord_ConvertLegacyOffset(Typeset_KerningPairRecord* self)
{
    // xOffset keeps its value, so a second call gives the same result. An xOffset of -2.5 makes
    // xAdvance -2.5 whatever it held before; a pair built from adjustments has xOffset 0, and its
    // advance would become 0.
    self->m_FirstGlyphAdjustments.xAdvance = self->xOffset;
}

namespace
{
void Ctor(Pair*)
{
}

// Managed counterpart of the native factory with the same arguments. The object is already
// allocated when this runs, so the fields are set in place; a change to one of the two has to be
// made in the other.
void CtorWithOffset(Pair* self, uint32_t first, uint32_t second, float offset)
{
    self->m_FirstGlyph = first;
    self->m_SecondGlyph = second;
    self->xOffset = offset;
}

void CtorWithAdjustments(Pair* self, uint32_t first, Typeset_GlyphAdjustment firstAdjustments, uint32_t second,
                         Typeset_GlyphAdjustment secondAdjustments)
{
    self->m_FirstGlyph = first;
    self->m_FirstGlyphAdjustments = firstAdjustments;
    self->m_SecondGlyph = second;
    self->m_SecondGlyphAdjustments = secondAdjustments;
}

uint32_t GetFirst(Pair* self)
{
    return self->m_FirstGlyph;
}

void SetFirst(Pair* self, uint32_t value)
{
    self->m_FirstGlyph = value;
}

uint32_t GetSecond(Pair* self)
{
    return self->m_SecondGlyph;
}

void SetSecond(Pair* self, uint32_t value)
{
    self->m_SecondGlyph = value;
}

// Returns the adjustment by value: changing the result does not alter the pair, and no setter is
// registered for either adjustment.
Typeset_GlyphAdjustment GetFirstAdjustments(Pair* self)
{
    return self->m_FirstGlyphAdjustments;
}

Typeset_GlyphAdjustment GetSecondAdjustments(Pair* self)
{
    return self->m_SecondGlyphAdjustments;
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_KerningPairRecord, VUZ_TYPESET_IMAGE, "Typeset", "KerningPairRecord", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(m_FirstGlyph, "System.UInt32", kFieldAttrPrivate);
    // Applies to the field registered just before it, so the two lines must stay together. The
    // four private fields carry the attribute; the public xOffset does not.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_FirstGlyphAdjustments, "Typeset.GlyphAdjustment", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_SecondGlyph, "System.UInt32", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_SecondGlyphAdjustments, "Typeset.GlyphAdjustment", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(xOffset, "System.Single", kFieldAttrPublic);
    const uint32_t special = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", special);
    VO2ROD_METHOD(".ctor", CtorWithOffset, "System.Void", "System.UInt32,System.UInt32,System.Single", special);
    VO2ROD_METHOD(".ctor", CtorWithAdjustments, "System.Void",
                  "System.UInt32,Typeset.GlyphAdjustment,System.UInt32,Typeset.GlyphAdjustment", special);
    VO2ROD_METHOD("get_firstGlyph", GetFirst, "System.UInt32", "", special);
    VO2ROD_METHOD("set_firstGlyph", SetFirst, "System.Void", "System.UInt32", special);
    VO2ROD_METHOD("get_secondGlyph", GetSecond, "System.UInt32", "", special);
    VO2ROD_METHOD("set_secondGlyph", SetSecond, "System.Void", "System.UInt32", special);
    VO2ROD_METHOD("get_firstGlyphAdjustments", GetFirstAdjustments, "Typeset.GlyphAdjustment", "", special);
    VO2ROD_METHOD("get_secondGlyphAdjustments", GetSecondAdjustments, "Typeset.GlyphAdjustment", "", special);
    VO2ROD_METHOD("ConvertLegacyOffset", KerningPairRecord_ConvertLegacyOffset, "System.Void", "",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

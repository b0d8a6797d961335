/*
 * Keeps a font's kerning pairs in a managed list, and adds, removes and sorts them. The add and
 * remove by code methods go through one linear search on both character codes, so their cost grows
 * with the list. Adding refuses a pair that is already there, but DuplicateLastPair appends
 * without that check, so the list can hold equal pairs.
 */
#include "Typeset/KerningTable.h"
#include <algorithm>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

typedef Typeset_KerningPairRecord Pair;

namespace
{
// Compares the full codes and not the packed key of KerningPairKey, so (65537, 0) and (1, 1) count
// as different pairs here. Among equal pairs the lowest index is returned, which is the one the
// font asset keeps.
int32_t IndexOf(Typeset_KerningTable* self, uint32_t first, uint32_t second)
{
    const int32_t count = List_get_Count(self->kerningPairs);
    for (int32_t i = 0; i < count; ++i)
    {
        const Pair* pair = List_get_Item(self->kerningPairs, i);
        if (pair->m_FirstGlyph == first && pair->m_SecondGlyph == second)
            return i;
    }
    return -1;
}

void Ctor(Typeset_KerningTable* self)
{
    self->kerningPairs = List_New<Pair*>();
}
} // namespace

Typeset_KerningTable* KerningTable_New()
{
    auto* table = reinterpret_cast<Typeset_KerningTable*>(scripting_object_new(VO2ROD_CLASS(Typeset_KerningTable)));
    // Allocation alone leaves kerningPairs null, and the other methods use the list without
    // testing it, so the constructor has to run before the table is handed out.
    Ctor(table);
    return table;
}

void KerningTable_DuplicateLastPair(Typeset_KerningTable* self)
{
    const int32_t count = List_get_Count(self->kerningPairs);
    Pair* copy = KerningPairRecord_New();
    if (count > 0)
    {
        const Pair* last = List_get_Item(self->kerningPairs, count - 1);
        copy->m_FirstGlyph = last->m_FirstGlyph;
        copy->m_SecondGlyph = last->m_SecondGlyph;
        copy->xOffset = last->xOffset;
    }
    // Added without the IndexOf test, since on a filled table the copy has the same codes as its
    // source. Being last, it ranks behind the original until one of the two is edited or removed.
    List_Add(self->kerningPairs, copy);
}

int32_t KerningTable_AddPair(Typeset_KerningTable* self, uint32_t first, uint32_t second, float offset)
{
    if (IndexOf(self, first, second) >= 0)
        return -1;
    List_Add(self->kerningPairs, KerningPairRecord_New(first, second, offset));
    return 0;
}

int32_t KerningTable_AddPairWithAdjustments(Typeset_KerningTable* self, uint32_t first,
                                            Typeset_GlyphAdjustment firstAdjustments, uint32_t second,
                                            Typeset_GlyphAdjustment secondAdjustments)
{
    if (IndexOf(self, first, second) >= 0)
        return -1;
    List_Add(self->kerningPairs, KerningPairRecord_New(first, firstAdjustments, second, secondAdjustments));
    return 0;
}

void KerningTable_RemovePair(Typeset_KerningTable* self, uint32_t first, uint32_t second)
{
    // Takes out the first match only. After DuplicateLastPair the copy therefore remains and
    // becomes the pair in force. Unknown codes leave the list as it was.
    const int32_t index = IndexOf(self, first, second);
    if (index >= 0)
        List_RemoveAt(self->kerningPairs, index);
}

void KerningTable_RemovePairAt(Typeset_KerningTable* self, int32_t index)
{
    // The index is handed to the list as it stands, so callers pass 0 to count - 1.
    List_RemoveAt(self->kerningPairs, index);
}

void KerningTable_SortPairs(Typeset_KerningTable* self)
{
    const int32_t count = List_get_Count(self->kerningPairs);
    if (count == 0)
        return;
    std::vector<Pair*> pairs;
    pairs.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        pairs.push_back(List_get_Item(self->kerningPairs, i));
    // Stability matters because equal pairs must keep their order: the first one wins in the font
    // asset. Pairs (66, 65), (65, 90), (65, 70) come out as (65, 70), (65, 90), (66, 65).
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair* a, const Pair* b)
                     { return a->m_FirstGlyph != b->m_FirstGlyph ? a->m_FirstGlyph < b->m_FirstGlyph
                                                                 : a->m_SecondGlyph < b->m_SecondGlyph; });
    ManagedList<Pair*>* sorted = List_New<Pair*>(count);
    for (Pair* pair : pairs)
        List_Add(sorted, pair);
    // The table gets a new list holding the same pair objects. Code that kept a reference to the
    // old list still sees the old order and misses later additions.
    self->kerningPairs = sorted;
}

VO2ROD_CLASS_BEGIN(Typeset_KerningTable, VUZ_TYPESET_IMAGE, "Typeset", "KerningTable", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(kerningPairs, "System.Collections.Generic.List`1<Typeset.KerningPairRecord>", kFieldAttrPublic);
    (void)ListRecords<Typeset_KerningPairRecord*>::ListClass();
    const uint32_t method = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", method | kMethodAttrSpecialName);
    VO2ROD_METHOD("AddPair", KerningTable_AddPair, "System.Int32", "System.UInt32,System.UInt32,System.Single",
                  method);
    VO2ROD_METHOD("AddPairWithAdjustments", KerningTable_AddPairWithAdjustments, "System.Int32",
                  "System.UInt32,Typeset.GlyphAdjustment,System.UInt32,Typeset.GlyphAdjustment", method);
    VO2ROD_METHOD("DuplicateLastPair", KerningTable_DuplicateLastPair, "System.Void", "", method);
    VO2ROD_METHOD("RemovePair", KerningTable_RemovePair, "System.Void", "System.UInt32,System.UInt32", method);
    VO2ROD_METHOD("RemovePairAt", KerningTable_RemovePairAt, "System.Void", "System.Int32", method);
    VO2ROD_METHOD("SortPairs", KerningTable_SortPairs, "System.Void", "", method);
VO2ROD_CLASS_END()

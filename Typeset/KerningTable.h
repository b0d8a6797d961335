#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "Typeset/KerningPairRecord.h"

// Typeset.KerningTable: the serialized pairs of a font asset. Order matters: of two pairs with one
// key the font asset keeps the first.
struct Typeset_KerningTable
{
    ScriptingObject header;
    ManagedList<Typeset_KerningPairRecord*>* kerningPairs;
};
VO2ROD_DECLARE_CLASS(Typeset_KerningTable);
VO2ROD_MANAGED_TYPE(Typeset_KerningTable*, "Typeset.KerningTable", Typeset_KerningTable);

Typeset_KerningTable* KerningTable_New();
// Appends a copy of the last pair's codes and offset without adjustments (zeros on an empty table).
void KerningTable_DuplicateLastPair(Typeset_KerningTable* self);
// -1 when the two codes already have a pair, else appends it and answers 0.
int32_t KerningTable_AddPair(Typeset_KerningTable* self, uint32_t first, uint32_t second, float offset);
int32_t KerningTable_AddPairWithAdjustments(Typeset_KerningTable* self, uint32_t first,
                                            Typeset_GlyphAdjustment firstAdjustments, uint32_t second,
                                            Typeset_GlyphAdjustment secondAdjustments);
void KerningTable_RemovePair(Typeset_KerningTable* self, uint32_t first, uint32_t second);
void KerningTable_RemovePairAt(Typeset_KerningTable* self, int32_t index);
// Stable, by first then second code.
void KerningTable_SortPairs(Typeset_KerningTable* self);

/*
 * Reshapes a font's kerning pairs into the nested first/second records that are serialized as a
 * map, and back again. From fills the entries out of a FontImpl, Transfer passes them to the
 * serializer, and To hands them to the FontImpl through SetKerningValues.
 */
#pragma once
#include <vector>
#include "Modules/TextRendering/Public/FontImpl.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace TextRendering
{
// The stored kerning map: pairs of {pair of code units, value}.
struct StoredKerningKey
{
    uint16_t first = 0, second = 0;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};
struct StoredKerningEntry
{
    StoredKerningKey first;
    float second = 0;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};
struct StoredKerningValues
{
    std::vector<StoredKerningEntry> entries;
    // Appends without clearing, so start from an empty object or the earlier pairs stay in the
    // list.
    void From(const FontImpl& impl)
    {
        for (const KerningPair& pair : impl.m_KerningValues)
            entries.push_back(StoredKerningEntry{StoredKerningKey{pair.first, pair.second}, pair.value});
    }
    void To(FontImpl& impl) const
    {
        std::vector<KerningPair> pairs;
        for (const StoredKerningEntry& entry : entries)
            pairs.push_back(KerningPair{entry.first.first, entry.first.second, entry.second});
        impl.SetKerningValues(pairs);
    }
    // The type is announced as a map but held as a vector, so the order and any duplicate keys
    // pass through unchanged.
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        SerializeTraits<std::vector<StoredKerningEntry>>::Transfer(entries, transfer);
    }
};
} // namespace TextRendering

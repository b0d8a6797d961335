/*
 * Keeps a font's character records and kerning pairs in sorted vectors for binary search, and
 * closes the FreeType faces in its cache. The look-ups rely on the order the writers keep:
 * InsertCharacter inserts at the sorted position, while SetKerningValues replaces and sorts the
 * whole table.
 */
#include "Modules/TextRendering/Public/FontImpl.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include "Runtime/Input/TimeManager.h"

namespace TextRendering
{
int32_t GetGlyphFrameCount()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

FontImpl::FontImpl(Font& owner) : m_Owner(owner)
{
}

FontImpl::~FontImpl()
{
    // Runs before the members are destroyed, as memory faces still refer to m_FontData.
    CloseFaces();
}

void FontImpl::CloseFaces()
{
    // Entries may be null, since FindFace also caches a face that could not be opened.
    for (auto& entry : m_FaceCache)
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
    m_FaceCache.clear();
}

CharacterInfo* FontImpl::FindCharacter(const CharacterInfo& key)
{
    auto found = std::lower_bound(m_CharacterLookup.begin(), m_CharacterLookup.end(), key, &CharacterKeyLess);
    if (found == m_CharacterLookup.end() || !CharacterKeyEqual(*found, key))
        return nullptr;
    // Points into the vector, so the next InsertCharacter can invalidate it.
    return &*found;
}

bool FontImpl::InsertCharacter(const CharacterInfo& info)
{
    auto found = std::lower_bound(m_CharacterLookup.begin(), m_CharacterLookup.end(), info, &CharacterKeyLess);
    if (found != m_CharacterLookup.end() && CharacterKeyEqual(*found, info))
        return false;
    m_CharacterLookup.insert(found, info);
    return true;
}

namespace
{
bool KerningLess(const KerningPair& a, const KerningPair& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}
} // namespace

float FontImpl::GetKerning(uint16_t previous, uint16_t current) const
{
    const KerningPair key{previous, current, 0};
    auto found = std::lower_bound(m_KerningValues.begin(), m_KerningValues.end(), key, &KerningLess);
    if (found == m_KerningValues.end() || found->first != previous || found->second != current)
        return 0.0f;
    return found->value;
}

void FontImpl::SetKerningValues(const std::vector<KerningPair>& pairs)
{
    m_KerningValues = pairs;
    // Stable, so that of two entries for one pair GetKerning finds the one given first.
    std::stable_sort(m_KerningValues.begin(), m_KerningValues.end(), &KerningLess);
}
} // namespace TextRendering

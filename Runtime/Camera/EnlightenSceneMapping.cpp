/*
 * Answers which GI system, atlas and terrain chunk belong to a renderer, and keeps those tables
 * consistent as scenes come and go. Records refer to each other by array position: a renderer
 * names its system, a system names its first renderer and its atlas. AppendScene therefore raises
 * the indices of copied records, and RemoveSceneRange lowers those behind the gap. Both end by
 * rebuilding the sorted look-up that GetRendererInformation searches; code that edits m_Renderers
 * directly must call BuildRendererLookup itself.
 */
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include <algorithm>
#include <cstring>

bool operator==(const Hash128Value& a, const Hash128Value& b)
{
    return std::memcmp(a.bytes, b.bytes, 16) == 0;
}

namespace
{
// Takes int64_t so that int32_t and uint32_t index fields both convert without changing value.
template <class T> bool InRange(const std::vector<T>& v, int64_t index)
{
    return index >= 0 && static_cast<uint64_t>(index) < v.size();
}
} // namespace

// A system's renderers form a run in m_Renderers from rendererIndex on; this is the first of them.
const EnlightenRendererInformation* EnlightenSceneMapping::GetRendererOfSystem(int32_t system) const
{
    if (!InRange(m_Systems, system))
        return nullptr;
    const int64_t first = m_Systems[system].rendererIndex;
    return InRange(m_Renderers, first) ? &m_Renderers[first] : nullptr;
}

uint32_t EnlightenSceneMapping::GetSystemRendererCount(int32_t system) const
{
    return InRange(m_Systems, system) ? m_Systems[system].rendererSize : 0;
}

const EnlightenRendererInformation* EnlightenSceneMapping::GetRendererInformation(int32_t rendererInstanceID) const
{
    auto it = std::lower_bound(m_RendererLookup.begin(), m_RendererLookup.end(), rendererInstanceID,
                               [](const std::pair<int32_t, int32_t>& e, int32_t id) { return e.first < id; });
    // lower_bound stops at the first ID not below the wanted one, so a miss can land on a larger
    // ID: 5 among 3 and 7 stops at 7.
    if (it == m_RendererLookup.end() || it->first != rendererInstanceID || !InRange(m_Renderers, it->second))
        return nullptr;
    return &m_Renderers[it->second];
}

// An unknown renderer and a systemId out of range both give 16 zero bytes.
Hash128Value EnlightenSceneMapping::GetInputSystemHashOfRenderer(int32_t rendererInstanceID) const
{
    const EnlightenRendererInformation* renderer = GetRendererInformation(rendererInstanceID);
    if (renderer == nullptr || !InRange(m_Systems, renderer->systemId))
        return Hash128Value{};
    return m_Systems[renderer->systemId].inputSystemHash;
}

// Linear scan; among duplicate hashes the lowest index wins, for GetSystem too.
int32_t EnlightenSceneMapping::GetSystemIndex(const Hash128Value& inputSystemHash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
        if (m_Systems[i].inputSystemHash == inputSystemHash)
            return static_cast<int32_t>(i);
    return -1;
}

const EnlightenSystemInformation* EnlightenSceneMapping::GetSystem(const Hash128Value& inputSystemHash) const
{
    const int32_t index = GetSystemIndex(inputSystemHash);
    return index >= 0 ? &m_Systems[index] : nullptr;
}

// Null is accepted, so the result of GetSystem can be passed straight in.
const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlas(const EnlightenSystemInformation* system) const
{
    if (system == nullptr || !InRange(m_SystemAtlases, system->atlasIndex))
        return nullptr;
    return &m_SystemAtlases[system->atlasIndex];
}

// Only a terrain's first system is compared, so the hash of a later chunk gives false, with x and
// y untouched.
bool EnlightenSceneMapping::GetTerrainChunkCounts(const Hash128Value& inputSystemHash, int32_t& x, int32_t& y) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        if (InRange(m_Systems, terrain.firstSystemId) && m_Systems[terrain.firstSystemId].inputSystemHash == inputSystemHash)
        {
            x = terrain.numChunksInX;
            y = terrain.numChunksInY;
            return true;
        }
    }
    return false;
}

// Finds the terrain by the renderer of its first chunk, then the chunk by its hash. The result has
// the scale in x and y and the offset in z and w; it is untouched on false.
bool EnlightenSceneMapping::GetTerrainChunkScaleOffset(int32_t rendererInstanceID, const Hash128Value& inputSystemHash,
                                                       Vector4f& out) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        const EnlightenRendererInformation* first = GetRendererOfSystem(terrain.firstSystemId);
        if (first == nullptr || first->renderer != rendererInstanceID)
            continue;
        const int32_t x = terrain.numChunksInX;
        const int32_t y = terrain.numChunksInY;
        if (x <= 0 || y <= 0)
            continue;
        // Multiplied in 64 bits, since two large int32_t counts could overflow.
        for (int64_t j = 0; j < static_cast<int64_t>(x) * y; ++j)
        {
            const int64_t system = terrain.firstSystemId + j;
            // firstSystemId was valid, so j can only run off the end, and every later j would too.
            if (!InRange(m_Systems, system))
                break;
            if (m_Systems[system].inputSystemHash == inputSystemHash)
            {
                // Chunks run row by row along x. With 4 by 2 chunks, j = 5 is column 1 of row 1:
                // scale (0.25, 0.5), offset (0.25, 0.5).
                out = Vector4f(1.0f / x, 1.0f / y, static_cast<float>(j % x) / x, static_cast<float>(j / x) / y);
                return true;
            }
        }
    }
    return false;
}

// Assigns everything now in the arrays to one scene. With neither systems nor probesets there is
// no range, and FindSceneDataRange gives -1.
void EnlightenSceneMapping::ResetSceneRanges(int32_t sceneHandle)
{
    m_SceneRanges.clear();
    if (!m_Systems.empty() || !m_Probesets.empty())
        m_SceneRanges.push_back(SceneDataRange{sceneHandle, 0, static_cast<int32_t>(m_Systems.size()), 0,
                                               static_cast<int32_t>(m_Probesets.size())});
}

// The other mapping must be a different object, because a vector cannot insert its own range. With
// 10 systems here and 3 there, the new range has firstA 10 and countA 3, and a copied systemId of
// 2 becomes 12.
void EnlightenSceneMapping::AppendScene(int32_t sceneHandle, const EnlightenSceneMapping& other)
{
    // These sizes are the offsets for the copied indices, so they must be read before the inserts.
    const int32_t a = static_cast<int32_t>(m_Renderers.size());
    const int32_t b = static_cast<int32_t>(m_Systems.size());
    const int32_t c = static_cast<int32_t>(m_SystemAtlases.size());
    const size_t d = m_TerrainChunks.size();
    const int32_t e = static_cast<int32_t>(m_Probesets.size());
    m_SceneRanges.push_back(SceneDataRange{sceneHandle, b, static_cast<int32_t>(other.m_Systems.size()), e,
                                           static_cast<int32_t>(other.m_Probesets.size())});
    const size_t renderersStart = m_Renderers.size();
    const size_t systemsStart = m_Systems.size();
    const size_t atlasesStart = m_SystemAtlases.size();
    m_Renderers.insert(m_Renderers.end(), other.m_Renderers.begin(), other.m_Renderers.end());
    m_Systems.insert(m_Systems.end(), other.m_Systems.begin(), other.m_Systems.end());
    m_SystemAtlases.insert(m_SystemAtlases.end(), other.m_SystemAtlases.begin(), other.m_SystemAtlases.end());
    m_TerrainChunks.insert(m_TerrainChunks.end(), other.m_TerrainChunks.begin(), other.m_TerrainChunks.end());
    m_Probesets.insert(m_Probesets.end(), other.m_Probesets.begin(), other.m_Probesets.end());
    for (size_t i = renderersStart; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId += b;
    for (size_t i = systemsStart; i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex += a;
        m_Systems[i].atlasIndex += c;
    }
    for (size_t i = atlasesStart; i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId += b;
    for (size_t i = d; i < m_TerrainChunks.size(); ++i)
        m_TerrainChunks[i].firstSystemId += b;
    BuildRendererLookup();
}

// Cuts out one scene's records, closes the gaps and tells the caller how atlas indices kept
// elsewhere must move. An index out of range, such as -1 from FindSceneDataRange, changes nothing.
LightmapIndexShift EnlightenSceneMapping::RemoveSceneRange(int32_t rangeIndex)
{
    if (!InRange(m_SceneRanges, rangeIndex))
        return kNoLightmapIndexShift;
    const SceneDataRange range = m_SceneRanges[rangeIndex];
    m_SceneRanges.erase(m_SceneRanges.begin() + rangeIndex);
    // Tested after the erase: the index equals the new size only if no range followed.
    const bool wasLast = static_cast<size_t>(rangeIndex) == m_SceneRanges.size();
    LightmapIndexShift shift = kNoLightmapIndexShift;
    const int64_t b = range.firstA;
    const int64_t c = range.countA;
    // A range that does not lie within the arrays was not made by us: remove nothing from them.
    if (c > 0 && b >= 0 && b + c <= static_cast<int64_t>(m_Systems.size()))
    {
        // Ranges do not count renderers, so the run goes from the first system's start to the last
        // system's end. This needs a scene's systems to list their renderers in order. It is read
        // before the systems are erased.
        const int64_t l = m_Systems[b].rendererIndex;
        const int64_t end = static_cast<int64_t>(m_Systems[b + c - 1].rendererIndex) + m_Systems[b + c - 1].rendererSize;
        const int64_t rendererCount = std::max<int64_t>(0, std::min<int64_t>(end, m_Renderers.size()) - l);
        // These become the highest and lowest atlas index in use: atlases 3 to 5 give t = 5, m = 3
        // and atlasCount = 3.
        int64_t t = 0;
        int64_t m = static_cast<int64_t>(m_SystemAtlases.size());
        for (int64_t s = b; s < b + c; ++s)
        {
            t = std::max<int64_t>(t, m_Systems[s].atlasIndex);
            m = std::min<int64_t>(m, m_Systems[s].atlasIndex);
        }
        const int64_t atlasCount = t - m + 1;
        if (l >= 0 && l <= static_cast<int64_t>(m_Renderers.size()))
            m_Renderers.erase(m_Renderers.begin() + l, m_Renderers.begin() + l + rendererCount);
        m_Systems.erase(m_Systems.begin() + b, m_Systems.begin() + b + c);
        const int64_t atlasEnd = std::min<int64_t>(t + 1, m_SystemAtlases.size());
        if (m >= 0 && m < atlasEnd)
            m_SystemAtlases.erase(m_SystemAtlases.begin() + m, m_SystemAtlases.begin() + atlasEnd);
        // Position l now holds the first renderer behind the gap. After removing systems 10 to 12,
        // its systemId 13 becomes 10.
        for (size_t i = static_cast<size_t>(std::max<int64_t>(l, 0)); i < m_Renderers.size(); ++i)
            m_Renderers[i].systemId -= static_cast<int32_t>(c);
        for (size_t i = static_cast<size_t>(b); i < m_Systems.size(); ++i)
        {
            m_Systems[i].rendererIndex -= static_cast<uint32_t>(rendererCount);
            m_Systems[i].atlasIndex -= static_cast<int32_t>(atlasCount);
        }
        for (size_t i = static_cast<size_t>(std::max<int64_t>(m, 0)); i < m_SystemAtlases.size(); ++i)
            m_SystemAtlases[i].firstSystemId -= static_cast<int32_t>(c);
        // A terrain entry is dropped if its first system was removed, and moved down if that
        // system lay behind. After an erase i stays, because the next entry has taken that place.
        for (size_t i = 0; i < m_TerrainChunks.size();)
        {
            const int64_t first = m_TerrainChunks[i].firstSystemId;
            if (first >= b && first < b + c)
            {
                m_TerrainChunks.erase(m_TerrainChunks.begin() + i);
                continue;
            }
            if (first >= b + c)
                m_TerrainChunks[i].firstSystemId -= static_cast<int32_t>(c);
            ++i;
        }
        // The threshold is the first index behind the removed atlases: for atlases 3 to 5 it is 6
        // with delta -3, so atlas 7 becomes 4.
        if (!wasLast)
            shift = LightmapIndexShift{static_cast<int32_t>(t + 1), static_cast<int32_t>(-atlasCount)};
    }
    const int64_t p = range.firstB;
    const int64_t q = range.countB;
    if (q > 0 && p >= 0 && p + q <= static_cast<int64_t>(m_Probesets.size()))
        m_Probesets.erase(m_Probesets.begin() + p, m_Probesets.begin() + p + q);
    // Ranges are kept in array order, so these lie behind the gap. One with count 0 points at
    // nothing and keeps its first index.
    for (size_t k = static_cast<size_t>(rangeIndex); k < m_SceneRanges.size(); ++k)
    {
        if (m_SceneRanges[k].countA > 0)
            m_SceneRanges[k].firstA -= range.countA;
        if (m_SceneRanges[k].countB > 0)
            m_SceneRanges[k].firstB -= range.countB;
    }
    BuildRendererLookup();
    return shift;
}

void EnlightenSceneMapping::BuildRendererLookup()
{
    m_RendererLookup.clear();
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererLookup.emplace_back(m_Renderers[i].renderer, static_cast<int32_t>(i));
    // Equal IDs stay in array order and unique keeps the first, so a duplicate resolves to the
    // lowest position: IDs 7, 3, 7 give (3, 1) and (7, 0).
    std::stable_sort(m_RendererLookup.begin(), m_RendererLookup.end(),
                     [](const std::pair<int32_t, int32_t>& x, const std::pair<int32_t, int32_t>& y) { return x.first < y.first; });
    m_RendererLookup.erase(std::unique(m_RendererLookup.begin(), m_RendererLookup.end(),
                                       [](const std::pair<int32_t, int32_t>& x, const std::pair<int32_t, int32_t>& y) {
                                           return x.first == y.first;
                                       }),
                           m_RendererLookup.end());
}

void EnlightenSceneMapping::Clear()
{
    *this = EnlightenSceneMapping();
}

// The position suits RemoveSceneRange, but a removal moves later ranges down, so look it up again
// afterwards.
int32_t FindSceneDataRange(const std::vector<SceneDataRange>& ranges, int32_t sceneHandle)
{
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].sceneHandle == sceneHandle)
            return static_cast<int32_t>(i);
    return -1;
}

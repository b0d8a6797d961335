/*
 * Declares flat tables of renderers, systems, atlases and terrain chunks that link to each other
 * by array index, plus the ranges that record which scene owns which part. Look-ups return
 * pointers into the vectors, so a pointer must not be kept across AppendScene, RemoveSceneRange or
 * Clear. The vectors are public, and a change to one has to keep the indices in the others
 * matching.
 */
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Math/Vector4.h"

struct Hash128Value
{
    uint8_t bytes[16];
};
bool operator==(const Hash128Value& a, const Hash128Value& b);

// One loaded scene's share of two arrays.
struct SceneDataRange
{
    int32_t sceneHandle;
    // The A pair is a run in m_Systems.
    int32_t firstA;
    int32_t countA;
    // The B pair is a run in m_Probesets.
    int32_t firstB;
    int32_t countB;
};

struct EnlightenRendererInformation
{
    int32_t renderer; // instance id
    Vector4f dynamicLightmapSTInSystem;
    // Position in m_Systems, not an ID that survives a removal.
    int32_t systemId;
    Hash128Value instanceHash;
};

struct EnlightenSystemInformation
{
    // Start and length of this system's run in m_Renderers.
    uint32_t rendererIndex;
    uint32_t rendererSize;
    // Position in m_SystemAtlases; several systems may share one.
    int32_t atlasIndex;
    int32_t atlasOffsetX;
    int32_t atlasOffsetY;
    Hash128Value inputSystemHash;
    Hash128Value radiositySystemHash;
};

struct EnlightenSystemAtlasInformation
{
    int32_t atlasSize;
    Hash128Value atlasHash;
    int32_t firstSystemId;
};

struct EnlightenTerrainChunksInformation
{
    // The chunks' systems follow from here, x running fastest.
    int32_t firstSystemId;
    int32_t numChunksInX;
    int32_t numChunksInY;
};

// Applied to renderer atlas indices after a scene's share is removed.
struct LightmapIndexShift
{
    // First atlas index behind the removed ones; delta is zero or negative.
    int32_t threshold;
    int32_t delta;
};
// The delta of 0 leaves an index unchanged whatever the threshold.
constexpr LightmapIndexShift kNoLightmapIndexShift = {0x7FFFFFFF, 0};

// Ties a scene's renderers to the realtime GI systems that light them. Index fields come from
// files: every look-up checks them and answers "not found" for one out of range.
class EnlightenSceneMapping
{
public:
    const EnlightenRendererInformation* GetRendererOfSystem(int32_t system) const;
    uint32_t GetSystemRendererCount(int32_t system) const;
    const EnlightenRendererInformation* GetRendererInformation(int32_t rendererInstanceID) const;
    Hash128Value GetInputSystemHashOfRenderer(int32_t rendererInstanceID) const;
    int32_t GetSystemIndex(const Hash128Value& inputSystemHash) const;
    const EnlightenSystemInformation* GetSystem(const Hash128Value& inputSystemHash) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlas(const EnlightenSystemInformation* system) const;
    bool GetTerrainChunkCounts(const Hash128Value& inputSystemHash, int32_t& x, int32_t& y) const;
    bool GetTerrainChunkScaleOffset(int32_t rendererInstanceID, const Hash128Value& inputSystemHash,
                                    Vector4f& out) const;

    void ResetSceneRanges(int32_t sceneHandle);
    void AppendScene(int32_t sceneHandle, const EnlightenSceneMapping& other);
    LightmapIndexShift RemoveSceneRange(int32_t rangeIndex);
    void BuildRendererLookup();
    void Clear();

    std::vector<EnlightenRendererInformation> m_Renderers;
    std::vector<EnlightenSystemInformation> m_Systems;
    std::vector<Hash128Value> m_Probesets;
    std::vector<SceneDataRange> m_SceneRanges;
    std::vector<EnlightenSystemAtlasInformation> m_SystemAtlases;
    std::vector<EnlightenTerrainChunksInformation> m_TerrainChunks;
    // Pairs of instance ID and position in m_Renderers, sorted by ID without duplicates.
    std::vector<std::pair<int32_t, int32_t>> m_RendererLookup;
};

int32_t FindSceneDataRange(const std::vector<SceneDataRange>& ranges, int32_t sceneHandle);

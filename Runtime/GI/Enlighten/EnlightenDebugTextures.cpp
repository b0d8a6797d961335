/*
 * Gathers what the debug view of one system needs and has a texture job make it.
 * CreateDebugTexture finds the system in the frame's mapping by GUID, goes from GUID to data hash
 * to radiosity data, and adds the output texture or the terrain tiles where they apply. Without a
 * mapping, or a system in it, the answer is null.
 */
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/GIDebugTextureHash.h"
#include "Runtime/GI/Enlighten/GIHashValue.h"
#include "Runtime/GI/Enlighten/GIRuntimeTextureJob.h"
#include "Runtime/GI/Enlighten/GISystemTexture.h"

namespace
{
constexpr int32_t kSharedExponentTextureFormat = 22;
} // namespace

Hash128 EnlightenRuntimeManager::GetDebugTextureHash(const Hash128& guid, int32_t type) const
{
    return GetGIDebugTextureHash(guid, type, m_AlbedoUpdateCounter, m_OutputUpdateCounter);
}

Texture2D* EnlightenRuntimeManager::CreateDebugTexture(const Hash128& guid, int32_t type)
{
    const EnlightenSceneMapping* mapping = GetEnlightenFrameInputs().mapping;
    const Hash128Value key = ToHash128Value(guid);
    const EnlightenSystemInformation* system = mapping != nullptr ? mapping->GetSystem(key) : nullptr;
    if (system == nullptr)
        return nullptr;
    const Hash128 dataHash = GetDataHash(guid);
    GIRuntimeTextureSource source;
    source.data = m_DataStore.FindRadiosityData(dataHash);
    source.kit = m_UpdateManager;
    source.guid = guid;
    if (type == kGITextureIrradiance || type == kGITextureDirectionality)
    {
        // The subtraction turns the texture type into output 0 or 1, so the two type constants
        // must be neighbours.
        source.output = GetOutputTexture(dataHash, type - kGITextureIrradiance);
        source.outputX = system->atlasOffsetX;
        source.outputY = system->atlasOffsetY;
    }
    source.floatOutput = GetGIOutputTextureFormat(0) == kSharedExponentTextureFormat;
    // A chunked terrain's first system stands for the atlas of all its chunks.
    int32_t tilesX = 0;
    int32_t tilesY = 0;
    const int32_t first = mapping->GetSystemIndex(key);
    const EnlightenRendererInformation* renderer = mapping->GetRendererOfSystem(first);
    if (renderer != nullptr && mapping->GetTerrainChunkCounts(key, tilesX, tilesY) && tilesX > 0 && tilesY > 0)
    {
        source.tilesX = tilesX;
        source.tilesY = tilesY;
        // The chunks' systems follow the first one in m_Systems: with first 10 and 3 by 2 tiles,
        // entries 10 to 15 are read. The product is 64 bits wide so it can't overflow, and the
        // size test stops at the end of the array.
        for (int64_t j = 0; j < int64_t(tilesX) * tilesY && size_t(first + j) < mapping->m_Systems.size(); ++j)
        {
            const Hash128Value member = mapping->m_Systems[size_t(first + j)].inputSystemHash;
            // A chunk that is not registered still gets a tile, under a default data hash, so tile
            // j stays chunk j.
            GIRuntimeTextureTile tile = {m_DataStore.FindRadiosityData(GetDataHash(ToHash128(member))), Vector4f(),
                                         ToHash128(member)};
            mapping->GetTerrainChunkScaleOffset(renderer->renderer, member, tile.scaleOffset);
            source.tiles.push_back(tile);
        }
    }
    return RunRuntimeTextureJob(type, source);
}

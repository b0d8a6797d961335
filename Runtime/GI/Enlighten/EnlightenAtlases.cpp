/*
 * Gives solved systems a place in shared atlas textures and takes those textures on to the
 * lightmap settings. PlaceSystemInAtlas finds or makes an atlas and returns the address where a
 * system writes one output. AtlasedSystem::CommitOutputs later sets the changed flags, which
 * UploadChangedAtlases clears as it applies the textures, and PublishOutputTextures passes on the
 * texture ids. The users count decides how long an atlas lives: placing an output in an existing
 * atlas raises it, the system's destructor lowers it, and ReleaseUnusedAtlases deletes the atlas
 * once it is 0 and nothing reserves it.
 */
#include <algorithm>
#include <cstring>
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/SystemAtlasTextures.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

namespace
{
constexpr int32_t kIrradianceTextureType = 3;
constexpr int32_t kDirectionalityTextureType = 4;

Hash128Value ToValue(const Hash128& hash)
{
    Hash128Value value;
    std::memcpy(value.bytes, hash.u64, sizeof(value.bytes));
    return value;
}

Hash128 ToHash(const Hash128Value& value)
{
    Hash128 hash;
    std::memcpy(hash.u64, value.bytes, sizeof(hash.u64));
    return hash;
}

// Null for id 0, and when the lookup yields nothing or something other than a Texture2D, so
// callers test one result for all three.
Texture2D* TextureOf(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<Texture2D*>(InstanceIDToObject(instanceID)) : nullptr;
}

// Makes texture k of the atlas when it is gone; true when it was made.
bool EnsureAtlasTexture(SystemAtlasTextures& atlas, int32_t k, int32_t size, int32_t type)
{
    if (TextureOf(atlas.textures[k]) != nullptr)
        return false;
    const EnlightenRuntimeSteps& steps = GetEnlightenRuntimeSteps();
    const int32_t id = steps.buildSystemTexture != nullptr ? steps.buildSystemTexture(size, size, type) : 0;
    // A build that gave no Texture2D is stored as 0, so the next call tries again; the result is
    // true even then.
    atlas.textures[k] = TextureOf(id) != nullptr ? id : 0;
    return true;
}

// The system's precomputed RGB image at its place in the third texture, clipped to the texture.
void CopyRGBImage(Texture2D& texture, const Geo::GeoRGBXTexture& image, int32_t x, int32_t y)
{
    ImageReference target;
    if (!texture.GetWritableImageReference(target, 0, 0))
        return;
    const int32_t bytesPerPixel = GetBytesPerPixel(target.GetFormat());
    // Clips at the right and bottom edges: a 64 wide image at x 480 of a 512 wide texture copies
    // 32 pixels a row. At x 512 nothing is left and the test below returns.
    const int32_t width = std::min(image.GetWidth(), target.GetWidth() - x);
    const int32_t height = std::min(image.GetHeight(), target.GetHeight() - y);
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || image.GetTexels() == nullptr)
        return;
    // Source rows are a full image width apart even when the copy is clipped, and the image must
    // use as many bytes per pixel as the texture.
    const size_t sourceRowBytes = size_t(image.GetWidth()) * size_t(bytesPerPixel);
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(target.GetRowPtr(y + row) + size_t(x) * size_t(bytesPerPixel),
                    image.GetTexels() + size_t(row) * sourceRowBytes, size_t(width) * size_t(bytesPerPixel));
}
} // namespace

uint8_t* EnlightenRuntimeManager::PlaceSystemInAtlas(const Hash128& guid, AtlasedSystem& system, int32_t output,
                                                     const EnlightenSceneMapping& mapping)
{
    const EnlightenSystemInformation* info = mapping.GetSystem(ToValue(guid));
    const EnlightenSystemAtlasInformation* atlasInfo = info != nullptr ? mapping.GetSystemAtlas(info) : nullptr;
    if (atlasInfo == nullptr)
    {
        system.m_Atlas = nullptr;
        return nullptr;
    }
    // The lookup adds a null entry for a new hash, and the reference lets the new atlas be stored
    // in it. An existing atlas gains one user per output, to match the destructor of
    // AtlasedSystem, which takes off one for each of its two.
    SystemAtlasTextures*& atlas = m_AtlasesByHash[ToHash(atlasInfo->atlasHash)];
    if (atlas != nullptr)
        atlas->users.fetch_add(1);
    else
        atlas = VZ_NEW(SystemAtlasTextures, kMemGI)();

    const int32_t size = atlasInfo->atlasSize;
    if (EnsureAtlasTexture(*atlas, output, size, output == 0 ? kIrradianceTextureType : kDirectionalityTextureType))
    {
        // The new texture is to be uploaded, but ready stays 0 until a system commits a valid
        // output.
        atlas->changed[output].store(1);
        atlas->ready[output].store(0);
    }
    if (output == 1)
    {
        // Texture 2 holds precomputed data that CommitOutputs doesn't touch, so it is filled and
        // marked ready here, along with output 1.
        EnsureAtlasTexture(*atlas, 2, size, kDirectionalityTextureType);
        RadiosityData* data = m_DataStore.FindRadiosityData(ToHash(info->radiositySystemHash));
        Texture2D* rgb = TextureOf(atlas->textures[2]);
        if (rgb != nullptr && data != nullptr && data->rgbxTexture != nullptr)
            CopyRGBImage(*rgb, *data->rgbxTexture, info->atlasOffsetX, info->atlasOffsetY);
        atlas->changed[2].store(1);
        atlas->ready[2].store(1);
    }

    system.m_Atlas = atlas;
    Texture2D* texture = TextureOf(atlas->textures[output]);
    if (texture == nullptr)
        return nullptr;
    texture->UnshareTextureData();
    uint8_t* pixels = texture->GetWritableImageData(0);
    if (pixels == nullptr)
        return nullptr;
    const TextureFormat format = texture->GetTextureFormat();
    // With 2048 bytes a row, 4 bytes a pixel and offsets of 16 in x and 8 in y, the address lies 8
    // * 2048 + 16 * 4 = 16448 bytes into the image.
    return pixels + size_t(info->atlasOffsetY) * size_t(GetRowBytesFromWidthAndFormat(size, format)) +
           size_t(info->atlasOffsetX) * size_t(GetBytesPerPixel(format));
}

uint32_t EnlightenRuntimeManager::GetOutputRowPitch(const Hash128& guid, int32_t output,
                                                    const EnlightenSceneMapping& mapping) const
{
    const EnlightenSystemInformation* info = mapping.GetSystem(ToValue(guid));
    const EnlightenSystemAtlasInformation* atlasInfo = info != nullptr ? mapping.GetSystemAtlas(info) : nullptr;
    if (atlasInfo == nullptr)
        return 0;
    // The pitch of the whole atlas, not of the system's rectangle, so that a step of one row lands
    // in the same column.
    return uint32_t(GetRowBytesFromWidthAndFormat(atlasInfo->atlasSize, TextureFormat(GetGIOutputTextureFormat(output))));
}

Texture2D* EnlightenRuntimeManager::GetOutputTexture(const Hash128& dataHash, int32_t index)
{
    Hash128 guid;
    if (!m_RegisteredSystems.Find(dataHash, &guid))
        return nullptr;
    auto found = m_SystemsByGuid.find(guid);
    if (found == m_SystemsByGuid.end() || found->second->m_Atlas == nullptr)
        return nullptr;
    return TextureOf(found->second->m_Atlas->textures[index]);
}

bool EnlightenRuntimeManager::UploadChangedAtlases()
{
    // While m_ApplyOutputTextures is off the test below stops before the exchange, so the flags
    // stay set and are handled once it is on.
    bool uploaded = false;
    for (auto& entry : m_AtlasesByHash)
        for (int32_t k = 0; k < SystemAtlasTextures::kTextureCount; ++k)
        {
            // Cleared before the upload: a commit landing during it is uploaded next frame.
            if (!m_ApplyOutputTextures || entry.second->changed[k].exchange(0) == 0)
                continue;
            if (Texture2D* texture = TextureOf(entry.second->textures[k]))
                texture->Apply(false, false);
            uploaded = true;
        }
    return uploaded;
}

void EnlightenRuntimeManager::ReleaseUnusedAtlases()
{
    for (auto it = m_AtlasesByHash.begin(); it != m_AtlasesByHash.end();)
    {
        SystemAtlasTextures* atlas = it->second;
        if (atlas->users.load() != 0 || atlas->reserved != 0)
        {
            ++it;
            continue;
        }
        atlas->Release();
        VZ_DELETE(atlas, kMemGI);
        it = m_AtlasesByHash.erase(it);
    }
}

void EnlightenRuntimeManager::PublishOutputTextures(LightmapSettings* settings, const EnlightenSceneMapping& mapping)
{
    if (settings == nullptr)
        return;
    const uint32_t black = GetBlackTextureID().m_ID;
    std::vector<LightmapTextureEntry> entries;
    for (const EnlightenSystemAtlasInformation& atlas : mapping.m_SystemAtlases)
    {
        // Black stands in for a missing texture, and one entry is added for each atlas even
        // without a valid first system, so entry i stays with atlas i.
        uint32_t ids[3] = {black, black, black};
        if (atlas.firstSystemId >= 0 && size_t(atlas.firstSystemId) < mapping.m_Systems.size())
        {
            const EnlightenSystemInformation& system = mapping.m_Systems[atlas.firstSystemId];
            const Hash128 dataHash = ToHash(system.radiositySystemHash);
            for (int32_t k = 0; k < 3; ++k)
                if (Texture2D* texture = GetOutputTexture(dataHash, k))
                    ids[k] = texture->GetTextureID();
            if (GetOutputTexture(dataHash, 0) == nullptr)
                WarningString(FormatString("GI output for inputsystem: %s (%s) is missing.",
                                           Hash128ToString(ToHash(system.inputSystemHash)).c_str(),
                                           Hash128ToString(dataHash).c_str())
                                  .c_str());
        }
        entries.push_back(LightmapTextureEntry{ids[0], ids[1], ids[2]});
    }
    settings->SetRealtimeLightmapTextures(entries.data(), entries.size());
}

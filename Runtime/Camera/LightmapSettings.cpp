/*
 * Holds a scene's lightmap list, light probe reference and realtime mapping, serialises them, and
 * publishes what others read through a reference-counted shared block. Methods that change the
 * block's contents call UnshareData first, so whoever acquired the earlier block keeps it
 * unchanged. Appending, removing, copying and awaking rebuild the block's texture table from the
 * lightmap list with the help of the hooks. Each append also records the scene's run in the list,
 * so that a later unload can cut it out. The Stored wrappers give plain records the type names,
 * field names and versions of the serialised form.
 */
#include "Runtime/Camera/LightmapSettings.h"
#include <cstdio>
#include <type_traits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/SharedLightProbeData.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/TextureDecodeValues.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/VectorTransfer.h"

namespace
{
// The player settings' colour space value for linear rendering.
const int32_t kLinearColorSpace = 1;
LightmapSettingsHooks s_Hooks = {};
// While this is null, realtime GI counts as unsupported.
LightmapBakeTypeSupportQuery s_BakeTypeSupportQuery = nullptr;

// Exists for its initialiser, which hands the class record its factory and object size during
// static initialisation.
const bool s_LightmapSettingsHooksSet = SetNativeClassHooks(
    TypeRecords::LightmapSettings,
    NativeClassHooks{&NativeObjectFactory<LightmapSettings>, static_cast<int32_t>(sizeof(LightmapSettings)), nullptr,
                     nullptr, nullptr});

// Serialises a bare instance ID as an object reference. The type name is a template argument
// because each target type needs its own, and the ID is held by pointer so that a read lands
// directly in the owner's field.
template <const char* (*TypeName)()> struct StoredReference
{
    int32_t* instanceID;
    static const char* GetTypeString() { return TypeName(); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(*instanceID, transfer);
    }
};
const char* Texture2DName() { return "PPtr<Texture2D>"; }
const char* ObjectName() { return "PPtr<Object>"; }
const char* LightProbesName() { return "PPtr<LightProbes>"; }

// The hash is stored as 16 separately named byte fields, not as an array. The names and their
// order are part of the stored layout.
struct StoredHash
{
    Hash128Value* hash;
    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",
                                               "bytes[6]", "bytes[7]", "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(hash->bytes[i], kNames[i]);
    }
};

template <class TransferFunction> void TransferHash(TransferFunction& transfer, Hash128Value& hash, const char* name)
{
    StoredHash stored{&hash};
    transfer.Transfer(stored, name);
}

struct StoredLightmap
{
    LightmapData data;
    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        StoredReference<&Texture2DName> color{&data.m_Lightmap};
        transfer.Transfer(color, "m_Lightmap");
        StoredReference<&Texture2DName> dir{&data.m_DirLightmap};
        transfer.Transfer(dir, "m_DirLightmap");
        StoredReference<&Texture2DName> mask{&data.m_ShadowMask};
        transfer.Transfer(mask, "m_ShadowMask");
        // A compile-time test, so the other transfer types need not offer IsVersionAtMost.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            if (transfer.IsVersionAtMost(1))
            {
                // Version 1 data kept its second texture under this name; it is read into the
                // directional slot.
                StoredReference<&Texture2DName> indirect{&data.m_DirLightmap};
                transfer.Transfer(indirect, "m_IndirectLightmap");
            }
        }
    }
};

// Like the other wrappers used as vector elements, this holds the record by value, not by pointer:
// a reader must be able to create elements before any held record exists for them. The order of
// the Transfer calls is the stored field order.
struct StoredRenderer
{
    EnlightenRendererInformation info;
    static const char* GetTypeString() { return "EnlightenRendererInformation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        StoredReference<&ObjectName> renderer{&info.renderer};
        transfer.Transfer(renderer, "renderer");
        transfer.Transfer(info.dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem");
        transfer.Transfer(info.systemId, "systemId");
        TransferHash(transfer, info.instanceHash, "instanceHash");
    }
};

struct StoredSystem
{
    EnlightenSystemInformation info;
    static const char* GetTypeString() { return "EnlightenSystemInformation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(info.rendererIndex, "rendererIndex");
        transfer.Transfer(info.rendererSize, "rendererSize");
        transfer.Transfer(info.atlasIndex, "atlasIndex");
        transfer.Transfer(info.atlasOffsetX, "atlasOffsetX");
        transfer.Transfer(info.atlasOffsetY, "atlasOffsetY");
        TransferHash(transfer, info.inputSystemHash, "inputSystemHash");
        TransferHash(transfer, info.radiositySystemHash, "radiositySystemHash");
    }
};

// Calls StoredHash's Transfer directly, so the 16 bytes belong to the vector element itself and
// don't sit in a named child as they do with TransferHash.
struct StoredProbeset
{
    Hash128Value hash;
    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        StoredHash stored{&hash};
        stored.Transfer(transfer);
    }
};

struct StoredAtlas
{
    EnlightenSystemAtlasInformation info;
    static const char* GetTypeString() { return "EnlightenSystemAtlasInformation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(info.atlasSize, "atlasSize");
        TransferHash(transfer, info.atlasHash, "atlasHash");
        transfer.Transfer(info.firstSystemId, "firstSystemId");
    }
};

struct StoredTerrain
{
    EnlightenTerrainChunksInformation info;
    static const char* GetTypeString() { return "EnlightenTerrainChunksInformation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(info.firstSystemId, "firstSystemId");
        transfer.Transfer(info.numChunksInX, "numChunksInX");
        transfer.Transfer(info.numChunksInY, "numChunksInY");
    }
};

// Copies between the held records and their stored wrappers around one vector transfer.
template <class Stored, class Held, class TransferFunction, class Get>
void TransferVector(TransferFunction& transfer, std::vector<Held>& held, const char* name, Get get)
{
    // Filled for every kind of transfer, since a writer needs the values; a reader may change both
    // the contents and the size.
    std::vector<Stored> stored(held.size());
    for (size_t i = 0; i < held.size(); ++i)
        get(stored[i]) = held[i];
    transfer.Transfer(stored, name);
    // Readers and writers must both align here, as the position of the next field depends on it.
    transfer.Align();
    // Reading and reference remapping change the stored copies, so the results have to be copied
    // back. Without the remap case, the remapped IDs would be lost with the temporary vector. A
    // writer leaves the held records untouched.
    if (IsReadingTransfer<TransferFunction>::value || std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        held.resize(stored.size());
        for (size_t i = 0; i < stored.size(); ++i)
            held[i] = get(stored[i]);
    }
}

struct StoredSceneMapping
{
    EnlightenSceneMapping* mapping;
    static const char* GetTypeString() { return "EnlightenSceneMapping"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferVector<StoredRenderer>(transfer, mapping->m_Renderers, "m_Renderers", [](StoredRenderer& s) -> auto& { return s.info; });
        TransferVector<StoredSystem>(transfer, mapping->m_Systems, "m_Systems", [](StoredSystem& s) -> auto& { return s.info; });
        TransferVector<StoredProbeset>(transfer, mapping->m_Probesets, "m_Probesets", [](StoredProbeset& s) -> auto& { return s.hash; });
        TransferVector<StoredAtlas>(transfer, mapping->m_SystemAtlases, "m_SystemAtlases", [](StoredAtlas& s) -> auto& { return s.info; });
        TransferVector<StoredTerrain>(transfer, mapping->m_TerrainChunks, "m_TerrainChunks", [](StoredTerrain& s) -> auto& { return s.info; });
        // The lookup is derived from the renderer list and isn't among the transferred fields, so
        // it is rebuilt once the vectors have been read.
        if (IsReadingTransfer<TransferFunction>::value)
            mapping->BuildRendererLookup();
    }
};

struct StoredGISettings
{
    GISettings* settings;
    bool writeEnvironmentAsZero;
    static const char* GetTypeString() { return "GISettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(settings->m_BounceScale, "m_BounceScale");
        transfer.Transfer(settings->m_IndirectOutputScale, "m_IndirectOutputScale");
        transfer.Transfer(settings->m_AlbedoBoost, "m_AlbedoBoost");
        // Goes through a local so that writing 0 leaves the live setting alone; only a read stores
        // the value back.
        uint32_t mode = writeEnvironmentAsZero ? 0u : settings->m_EnvironmentLightingMode;
        transfer.Transfer(mode, "m_EnvironmentLightingMode");
        if (IsReadingTransfer<TransferFunction>::value)
            settings->m_EnvironmentLightingMode = mode;
        transfer.Transfer(settings->m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
        transfer.Transfer(settings->m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
        // Pads after the two bools so that whatever follows starts aligned.
        transfer.Align();
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            if (transfer.IsVersionAtMost(1))
            {
                // Version 1 had a bool in place of the mode: a stored false becomes mode 1, while
                // true or an absent field becomes 0.
                bool dynamicEnv = true;
                transfer.Transfer(dynamicEnv, "m_DynamicEnv");
                settings->m_EnvironmentLightingMode = transfer.DidReadLastField() && !dynamicEnv ? 1u : 0u;
            }
        }
    }
};
} // namespace

void LightmapSharedData::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (refCount.fetch_sub(1) == 1)
    {
        // Copied out first because the label is a member of the object being destroyed.
        const MemLabelId memoryLabel = label;
        VZ_DELETE(this, memoryLabel);
    }
}

// Hands back the former hooks so that a caller can put them back later.
LightmapSettingsHooks SetLightmapSettingsHooks(const LightmapSettingsHooks& hooks)
{
    const LightmapSettingsHooks previous = s_Hooks;
    s_Hooks = hooks;
    return previous;
}

void SetLightmapBakeTypeSupportQuery(LightmapBakeTypeSupportQuery query)
{
    s_BakeTypeSupportQuery = query;
}

LightmapBakeTypeSupportQuery GetLightmapBakeTypeSupportQuery()
{
    return s_BakeTypeSupportQuery;
}

// Needs both an installed query that reports support and the settings' own switch; either one
// alone gives false.
bool IsRealtimeGIEnabled(const GISettings& settings)
{
    const int32_t kBakeTypeRealtime = 4;
    const bool supported = s_BakeTypeSupportQuery != nullptr && s_BakeTypeSupportQuery(kBakeTypeRealtime);
    return supported && settings.m_EnableRealtimeLightmaps;
}

// The shared block exists from here on, so the methods use it without a null check. The probe data
// is built on the first acquire instead.
LightmapSettings::LightmapSettings(MemLabelId label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_SharedData(VZ_NEW(LightmapSharedData, kMemDefault)()),
      m_SharedLightProbeData(nullptr), m_SharedLightProbeSource(0), m_SharedLightProbeVersion(0), m_LightProbes(0),
      m_UseShadowmask(true)
{
}

// Gives up only this object's references; blocks acquired by others live until those holders
// release them.
LightmapSettings::~LightmapSettings()
{
    m_SharedData->Release();
    if (m_SharedLightProbeData != nullptr)
        m_SharedLightProbeData->Release();
}

// Returns probe data that is cached under the probes' instance ID and data version. The result is
// never this object's sole reference: the caller owns one and must release it.
SharedLightProbeData* LightmapSettings::AcquireSharedLightProbeData()
{
    const LightProbes* probes =
        m_LightProbes != 0 ? dynamic_cast<const LightProbes*>(InstanceIDToObject(m_LightProbes)) : nullptr;
    // Without probes both keys are 0, so the default data is cached in the same way as real data.
    const int32_t source = probes != nullptr ? probes->GetInstanceID() : 0;
    const uint32_t version = probes != nullptr ? probes->GetDataVersion() : 0;
    // Probes that go from version 3 to 4 under the same ID miss the cache. Only the cache's
    // reference is dropped, so earlier callers can go on using the old data.
    if (m_SharedLightProbeData != nullptr && (source != m_SharedLightProbeSource || version != m_SharedLightProbeVersion))
    {
        m_SharedLightProbeData->Release();
        m_SharedLightProbeData = nullptr;
    }
    if (m_SharedLightProbeData == nullptr)
    {
        m_SharedLightProbeData = probes != nullptr ? CreateLightProbeData(*probes) : CreateDefaultLightProbeData();
        m_SharedLightProbeSource = source;
        m_SharedLightProbeVersion = version;
    }
    // One reference stays with the cache; the one added here belongs to the caller.
    m_SharedLightProbeData->Retain();
    return m_SharedLightProbeData;
}

const Vuruz::Type* LightmapSettings::GetType() const
{
    return &TypeRecords::LightmapSettings;
}

const Vuruz::Type* LightmapSettings::GetStaticType()
{
    return &TypeRecords::LightmapSettings;
}

// The caller must release the block. Until then its count is above 1, so the next UnshareData call
// makes a copy and the caller's block stays as it was.
LightmapSharedData* LightmapSettings::AcquireSharedData() const
{
    m_SharedData->Retain();
    return m_SharedData;
}

// Copy on write: afterwards this object is the block's only holder. The block may be replaced, so
// references into m_SharedData must be taken after this call, not before.
void LightmapSettings::UnshareData()
{
    if (m_SharedData->refCount.load() == 1)
        return;
    LightmapSharedData* copy = VZ_NEW(LightmapSharedData, kMemDefault)();
    // Copied field by field because the new block needs its own reference count. A field added to
    // LightmapSharedData must be added here too, or it falls back to its default whenever a shared
    // block is split.
    copy->m_LightmapsMode = m_SharedData->m_LightmapsMode;
    copy->hasShadowMask = m_SharedData->hasShadowMask;
    copy->bakedTextures = m_SharedData->bakedTextures;
    copy->realtimeTextures = m_SharedData->realtimeTextures;
    copy->m_GISettings = m_SharedData->m_GISettings;
    // Released only after the copying: if the other holders have let go in the meantime, this call
    // frees the old block.
    m_SharedData->Release();
    m_SharedData = copy;
}

// Reading fills in just the instance IDs of the lightmaps; the texture table is resolved from them
// here.
void LightmapSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    RebuildLightmapTextureTable();
}

void LightmapSettings::ResetFields()
{
    LevelGameManager::ResetFields();
    m_UseShadowmask = true;
    // Must come before the GI settings are overwritten, or holders of the shared block would see
    // the reset.
    UnshareData();
    m_SharedData->m_GISettings = GISettings();
}

void LightmapSettings::RebuildLightmapTextureTable()
{
    UnshareData();
    std::vector<LightmapTextureEntry>& table = m_SharedData->bakedTextures;
    // One entry per lightmap in the same order, so an index into the lightmap list is also an
    // index into this table.
    table.assign(m_Lightmaps.size(), LightmapTextureEntry{0, 0, 0});
    const uint32_t black = s_Hooks.getBlackTextureID != nullptr ? s_Hooks.getBlackTextureID() : 0;
    bool shadowMask = false;
    // An unset ID, a missing hook or a lookup that yields 0 falls back to the black texture. If
    // the black texture hook is missing too, the entry stays 0.
    auto resolve = [black](int32_t id) {
        const uint32_t texture = id != 0 && s_Hooks.getTextureID != nullptr ? s_Hooks.getTextureID(id) : 0;
        return texture != 0 ? texture : black;
    };
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        table[i].color = resolve(m_Lightmaps[i].m_Lightmap);
        table[i].directional = resolve(m_Lightmaps[i].m_DirLightmap);
        table[i].shadowMask = resolve(m_Lightmaps[i].m_ShadowMask);
        // Tests the lookup itself and not the table entry, because the black fallback would
        // otherwise pass for a real shadow mask.
        shadowMask |= m_Lightmaps[i].m_ShadowMask != 0 && s_Hooks.getTextureID != nullptr &&
                      s_Hooks.getTextureID(m_Lightmaps[i].m_ShadowMask) != 0;
    }
    m_SharedData->hasShadowMask = shadowMask;
}

void LightmapSettings::SetRealtimeLightmapTextures(const LightmapTextureEntry* entries, size_t count)
{
    UnshareData();
    // Null entries clear the table whatever the count says, since the range then becomes empty.
    m_SharedData->realtimeTextures.assign(entries, entries + (entries != nullptr ? count : 0));
}

bool LightmapSettings::CanAppendLightmaps(int32_t count) const
{
    // Added in 64 bits so that a large count can't overflow. A total of exactly kMaxLightmaps
    // still passes; one more doesn't.
    return static_cast<int64_t>(count) + static_cast<int64_t>(m_Lightmaps.size()) < kMaxLightmaps + 1;
}

// All or nothing: over the limit it logs, returns false and changes nothing. An empty append
// returns true but records no range. The source must not point into this object's own list, as the
// insert may reallocate it.
bool LightmapSettings::AppendLightmaps(int32_t sceneHandle, const LightmapData* lightmaps, int32_t count)
{
    if (count <= 0 || lightmaps == nullptr)
        return true;
    // Taken before the insert because it becomes the start of the new range: 3 lightmaps added to
    // 4 are recorded as first 4, count 3.
    const int64_t present = static_cast<int64_t>(m_Lightmaps.size());
    if (!CanAppendLightmaps(count))
    {
        char message[160];
        std::snprintf(message, sizeof(message), "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ",
                      count, kMaxLightmaps);
        ErrorString(message);
        return false;
    }
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps, lightmaps + count);
    m_SceneRanges.push_back(SceneDataRange{sceneHandle, static_cast<int32_t>(present), count, 0, 0});
    RebuildLightmapTextureTable();
    return true;
}

// Returns the shift that renderers need afterwards. With scenes of 2, 3 and 4 lightmaps, removing
// the second erases 2 to 4, moves the third range's start from 5 to 2 and returns threshold 5,
// delta -3, so index 6 becomes 3.
LightmapIndexShift LightmapSettings::RemoveLightmapsOfScene(int32_t sceneHandle)
{
    const int32_t k = FindSceneDataRange(m_SceneRanges, sceneHandle);
    if (k < 0)
        return kNoLightmapIndexShift;
    // A copy, because the entry itself is erased below while its values are still needed.
    const SceneDataRange range = m_SceneRanges[k];
    const int64_t first = range.firstA;
    // Clamped so that a range reaching beyond the list can't erase past its end.
    const int64_t end = std::min<int64_t>(first + range.countA, m_Lightmaps.size());
    if (first >= 0 && first < end)
        m_Lightmaps.erase(m_Lightmaps.begin() + first, m_Lightmaps.begin() + end);
    m_SceneRanges.erase(m_SceneRanges.begin() + k);
    // Relies on the ranges being in list order, which appending at the end keeps up: only those
    // behind the removed one start later.
    for (size_t i = static_cast<size_t>(k); i < m_SceneRanges.size(); ++i)
        m_SceneRanges[i].firstA -= range.countA;
    RebuildLightmapTextureTable();
    // The removed range was the last one, so no lightmap follows it and no index has to move.
    if (static_cast<size_t>(k) == m_SceneRanges.size())
        return kNoLightmapIndexShift;
    // The threshold is the removed range's old end, as renderers still hold their old indices.
    return LightmapIndexShift{range.firstA + range.countA, -range.countA};
}

// Books the whole list to one scene as a single range, so that unloading this scene later removes
// all of it.
void LightmapSettings::ResetSceneRanges(int32_t sceneHandle)
{
    m_EnlightenSceneMapping.ResetSceneRanges(sceneHandle);
    if (!m_Lightmaps.empty())
    {
        m_SceneRanges.clear();
        m_SceneRanges.push_back(SceneDataRange{sceneHandle, 0, static_cast<int32_t>(m_Lightmaps.size()), 0, 0});
    }
}

// Takes over the probes, lightmaps, ranges, mapping and realtime textures. The lightmaps mode, GI
// settings and shadow mask flag remain this object's own.
void LightmapSettings::CopyFrom(const LightmapSettings& other)
{
    // Besides saving work, this keeps the last step from assigning a vector from its own elements.
    if (&other == this)
        return;
    m_LightProbes = other.m_LightProbes;
    m_Lightmaps = other.m_Lightmaps;
    m_SceneRanges = other.m_SceneRanges;
    m_EnlightenSceneMapping = other.m_EnlightenSceneMapping;
    RebuildLightmapTextureTable();
    // Unlike the baked table, these can't be rebuilt from the lightmap list, so they are copied.
    const std::vector<LightmapTextureEntry>& realtime = other.m_SharedData->realtimeTextures;
    SetRealtimeLightmapTextures(realtime.data(), realtime.size());
}

// Upgrades older data after the current fields have been read. The steps build on each other, so
// their order matters: data of version 1 passes through every one of them.
template <class TransferFunction> void LightmapSettings::ConvertOldVersions(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        LightmapSharedData& data = *m_SharedData;
        if (transfer.IsVersionAtMost(3))
            data.m_LightmapsMode = 1;
        if (transfer.IsVersionAtMost(1))
        {
            data.m_GISettings.m_EnableBakedLightmaps = true;
            data.m_GISettings.m_EnableRealtimeLightmaps = false;
        }
        // Up to version 8, any mode above 1 is folded into 1; newer data keeps its value.
        if (transfer.IsVersionAtMost(8) && data.m_LightmapsMode > 1)
            data.m_LightmapsMode = 1;
        if (transfer.IsVersionAtMost(9))
        {
            int32_t shadowMaskMode = 0;
            transfer.Transfer(shadowMaskMode, "m_ShadowMaskMode");
            // An absent field gives false here, not the constructor's default of true.
            m_UseShadowmask = transfer.DidReadLastField() && shadowMaskMode > 0;
        }
        // Reads the older spelling with a capital M. Version 9 data passes both steps, so this
        // field wins over the mode above when present; when absent, the earlier result stands.
        if (transfer.IsVersionAtMost(10))
        {
            bool useShadowMask = m_UseShadowmask;
            transfer.Transfer(useShadowMask, "m_UseShadowMask");
            if (transfer.DidReadLastField())
                m_UseShadowmask = useShadowMask;
        }
    }
}

template <class TransferFunction> void LightmapSettings::TransferFields(TransferFunction& transfer)
{
    // A read writes straight into the shared block, so the block must be this object's own before
    // any field arrives and before gi refers to it.
    if (IsReadingTransfer<TransferFunction>::value)
        UnshareData();
    LevelGameManager::TransferFields(transfer);
    transfer.SetVersion(11);
    StoredSceneMapping mapping{&m_EnlightenSceneMapping};
    transfer.Transfer(mapping, "m_EnlightenSceneMapping");
    StoredReference<&LightProbesName> probes{&m_LightProbes};
    transfer.Transfer(probes, "m_LightProbes");
    TransferVector<StoredLightmap>(transfer, m_Lightmaps, "m_Lightmaps", [](StoredLightmap& s) -> auto& { return s.data; });
    transfer.Transfer(m_SharedData->m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    GISettings& gi = m_SharedData->m_GISettings;
    // When writing with environment mode 1 and baked lightmaps off, 0 is stored while the live
    // mode stays 1. With baked lightmaps on, the 1 is written as it is.
    StoredGISettings settings{&gi, !IsReadingTransfer<TransferFunction>::value && gi.m_EnvironmentLightingMode == 1 &&
                                       !gi.m_EnableBakedLightmaps};
    transfer.Transfer(settings, "m_GISettings");
    transfer.Transfer(m_UseShadowmask, "m_UseShadowmask");
    // Comes last because it corrects values read above, such as the lightmaps mode and the GI
    // switches.
    ConvertOldVersions(transfer);
}
IMPLEMENT_OBJECT_TRANSFER(LightmapSettings)

LightmapSettings* GetLightmapSettingsPtr()
{
    // The cast is unchecked and relies on this slot holding a LightmapSettings. Callers have to
    // allow for null.
    return static_cast<LightmapSettings*>(GetManagerFromContext(ManagerContext::kLightmapSettings));
}

// The first lightmap speaks for the whole list. An empty list, a missing hook or a failed query
// gives the values for usage mode 0 without linear decoding.
Vector4f LightmapSettings::GetLightmapsHDRDecodeValues() const
{
    int32_t usageMode = 0, colorSpace = 0;
    if (!m_Lightmaps.empty() && s_Hooks.getTextureDecodeMode != nullptr &&
        s_Hooks.getTextureDecodeMode(m_Lightmaps[0].m_Lightmap, usageMode, colorSpace))
    {
        // Linear decoding needs both the linear player setting and a non-zero colour space
        // reported for the texture.
        const bool linear = GetActiveColorSpace() == kLinearColorSpace;
        return GetTextureDecodeValues(usageMode, linear && colorSpace != 0);
    }
    return GetTextureDecodeValues(0, false);
}

Vector4f LightmapSettings::GetDynamicLightmapsHDRDecodeValues() const
{
    // The realtime GI output is shared-exponent float where the device samples it.
    const bool sharedExponent = GetGraphicsCaps().IsFormatSupported(kFormatE5B9G9R9_UFloatPack32,
                                                                     GraphicsCaps::kFormatUsageAny, false);
    const bool gamma = GetActiveColorSpace() != kLinearColorSpace;
    // A device without the shared-exponent format gets 5 as the first component. In gamma the
    // second is 1 / 2.2, about 0.45, so both together give (5, 0.45, 0, 0).
    return Vector4f(sharedExponent ? 1.0f : 5.0f, gamma ? 1.0f / 2.2f : 1.0f, 0.0f, 0.0f);
}

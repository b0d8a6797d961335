#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/Math/Vector4.h"

class AwakeFromLoadQueue;
class RuntimeScene;
struct SharedLightProbeData;

struct LightmapData
{
    int32_t m_Lightmap = 0;
    int32_t m_DirLightmap = 0;
    int32_t m_ShadowMask = 0;
};

struct GISettings
{
    int32_t realtimeUpdateBudget = 8;
    float m_BounceScale = 1.0f;
    float m_AlbedoBoost = 1.0f;
    uint32_t m_EnvironmentLightingMode = 0;
    float m_IndirectOutputScale = 1.0f;
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;
};

struct LightmapTextureEntry
{
    uint32_t color;
    uint32_t directional;
    uint32_t shadowMask;
};

// What render jobs read of the lightmap settings; copied before any change while a job holds it.
struct LightmapSharedData
{
    MemLabelId label = kMemDefault;
    std::atomic<int32_t> refCount{1};
    int32_t m_LightmapsMode = 1;
    bool hasShadowMask = false;
    std::vector<LightmapTextureEntry> bakedTextures;
    std::vector<LightmapTextureEntry> realtimeTextures;
    GISettings m_GISettings;

    void Retain() { refCount.fetch_add(1); }
    void Release();
};

// The texture layer below the lightmaps; null entries resolve nothing.
struct LightmapSettingsHooks
{
    // The device texture id of a live texture, 0 when it does not resolve.
    uint32_t (*getTextureID)(int32_t instanceID);
    // The id of the built-in "VuruzBlack" texture.
    uint32_t (*getBlackTextureID)();
    // A live texture's usage mode (its lightmap format) and colour space; false when it does not resolve.
    bool (*getTextureDecodeMode)(int32_t instanceID, int32_t& usageMode, int32_t& colorSpace);
};
// Gives back the hooks it replaces, for whoever swaps its own in for a while.
LightmapSettingsHooks SetLightmapSettingsHooks(const LightmapSettingsHooks& hooks);

// Whether the active render pipeline supports a lightmap bake type (4: realtime); asked of the
// scripting layer, which installs it. Without one the answer is no.
typedef bool (*LightmapBakeTypeSupportQuery)(int32_t bakeType);
void SetLightmapBakeTypeSupportQuery(LightmapBakeTypeSupportQuery query);
LightmapBakeTypeSupportQuery GetLightmapBakeTypeSupportQuery();
// Realtime GI runs when the pipeline supports realtime bakes and "m_EnableRealtimeLightmaps" is set.
bool IsRealtimeGIEnabled(const GISettings& settings);

// A scene's baked lighting: lightmaps, light probes, GI settings and the realtime GI mapping.
class LightmapSettings : public LevelGameManager
{
public:
    static constexpr int32_t kMaxLightmaps = 65533;

    LightmapSettings(MemLabelId label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Version 11.
    DECLARE_OBJECT_TRANSFER()

    LightmapSharedData& GetSharedData() const { return *m_SharedData; }
    // The caller must Release it.
    LightmapSharedData* AcquireSharedData() const;
    void UnshareData();
    void RebuildLightmapTextureTable();
    void SetRealtimeLightmapTextures(const LightmapTextureEntry* entries, size_t count);

    // Logs "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. " and changes
    // nothing when the total would pass the limit; false then.
    bool AppendLightmaps(int32_t sceneHandle, const LightmapData* lightmaps, int32_t count);
    // Whether count more lightmaps stay within the limit.
    bool CanAppendLightmaps(int32_t count) const;
    LightmapIndexShift RemoveLightmapsOfScene(int32_t sceneHandle);
    void ResetSceneRanges(int32_t sceneHandle);
    void CopyFrom(const LightmapSettings& other);

    // The scene-load handlers (LightmapSceneLoad.cpp, above the scene manager): additive loads append
    // their lightmaps and realtime systems and move their renderers' indices past those present,
    // unloads take them out again, and the new active scene's manager takes over the merged state.
    static void OnSceneLoaded(int32_t sceneHandle, AwakeFromLoadQueue* loadedObjects, int32_t loadMode);
    static void OnSceneUnloaded(int32_t sceneHandle);
    static void OnActiveSceneChanged(RuntimeScene* previous, RuntimeScene* next);
    int32_t GetLightmapsMode() const { return m_SharedData->m_LightmapsMode; }

    // The light-probe data render snapshots hold, with a reference added for the caller: a copy of
    // the current light probes, or the default record for a scene without them. Kept until the probes
    // change; holders of the previous record keep theirs.
    SharedLightProbeData* AcquireSharedLightProbeData();
    int32_t GetLightProbesID() const { return m_LightProbes; }
    void SetLightProbesID(int32_t id) { m_LightProbes = id; }
    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    const std::vector<SceneDataRange>& GetSceneRanges() const { return m_SceneRanges; }
    EnlightenSceneMapping& GetSceneMapping() { return m_EnlightenSceneMapping; }
    bool GetUseShadowmask() const { return m_UseShadowmask; }
    // "vuruz_Lightmap_HDR": the first lightmap's decode values; (1, 1, 0, 0) without one.
    Vector4f GetLightmapsHDRDecodeValues() const;
    // "vuruz_DynamicLightmap_HDR": (1 for shared-exponent GI output textures, else 5; 1/2.2 in gamma
    // space, else 1; 0; 0).
    Vector4f GetDynamicLightmapsHDRDecodeValues() const;
    void SetLightmapsMode(int32_t mode)
    {
        UnshareData();
        m_SharedData->m_LightmapsMode = mode;
    }
    const GISettings& GetGISettings() const { return m_SharedData->m_GISettings; }
    GISettings& GetGISettingsForUpdate()
    {
        UnshareData();
        return m_SharedData->m_GISettings;
    }

private:
    template <class TransferFunction> void ConvertOldVersions(TransferFunction& transfer);

    LightmapSharedData* m_SharedData;
    SharedLightProbeData* m_SharedLightProbeData;
    // The light probes (instance id, data version) the record was made from; 0 for the default one.
    int32_t m_SharedLightProbeSource;
    uint32_t m_SharedLightProbeVersion;
    int32_t m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    std::vector<SceneDataRange> m_SceneRanges;
    EnlightenSceneMapping m_EnlightenSceneMapping;
    bool m_UseShadowmask;
};

LightmapSettings* GetLightmapSettingsPtr();

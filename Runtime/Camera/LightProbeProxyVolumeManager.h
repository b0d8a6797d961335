#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

struct RenderNode;
class LightProbeProxyVolume;

// The proxy volumes and their per-pass render data. No component registers volumes in this build,
// so the list stays empty and every renderer is lit by blended probes.
class LightProbeProxyVolumeManager
{
public:
    LightProbeProxyVolumeManager();
    ~LightProbeProxyVolumeManager();

    // Once per culling pass; nothing to do without volumes.
    void Update();
    // -1: no volume lights the renderer.
    int32_t GetVolumeIndex(int32_t rendererInstanceID) const;
    // Marks the volumes for refresh after the light probes changed.
    void OnLightProbesChanged();
    uint32_t GetVolumeCount() const { return static_cast<uint32_t>(m_Volumes.size()); }
    bool IsRenderDataEnabled() const { return m_RenderDataEnabled; }
    // The per-pass render-data table as a render snapshot keeps it.
    void CopyRenderData(dynamic_array<uint8_t>& records, bool& enabled) const;

private:
    dynamic_array<LightProbeProxyVolume*> m_Volumes;
    dynamic_array<uint8_t> m_RenderData;
    bool m_RenderDataEnabled;
};

void CreateLightProbeProxyVolumeManager();
void DestroyLightProbeProxyVolumeManager();
// Null before start-up and after shutdown.
LightProbeProxyVolumeManager* GetLightProbeProxyVolumeManager();

// Which probe lighting a node gets; probeFlags bit 0 allows proxy volumes, bit 1 blended probes.
int32_t GetLightProbeUsageMode(uint32_t probeFlags, const RenderNode& node, uint32_t indexValue, bool allowBlend);

/*
 * Holds the one proxy volume manager of the process and picks the probe lighting mode of a render
 * node. Create and destroy bracket the manager's life, and the getter returns null outside it. The
 * mode choice is a free function that does not touch the manager.
 */
#include "Runtime/Camera/LightProbeProxyVolumeManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderNode.h"

namespace
{
LightProbeProxyVolumeManager* s_Manager = nullptr;
}

LightProbeProxyVolumeManager::LightProbeProxyVolumeManager()
    : m_Volumes(kMemRenderer), m_RenderData(kMemRenderer), m_RenderDataEnabled(false)
{
}

LightProbeProxyVolumeManager::~LightProbeProxyVolumeManager() = default;

void LightProbeProxyVolumeManager::Update()
{
    if (m_Volumes.empty())
        return;
}

int32_t LightProbeProxyVolumeManager::GetVolumeIndex(int32_t) const
{
    return -1;
}

void LightProbeProxyVolumeManager::OnLightProbesChanged() {}

void LightProbeProxyVolumeManager::CopyRenderData(dynamic_array<uint8_t>& records, bool& enabled) const
{
    records.assign(m_RenderData.begin(), m_RenderData.end());
    enabled = m_RenderDataEnabled;
}

void CreateLightProbeProxyVolumeManager()
{
    if (s_Manager == nullptr)
        s_Manager = VZ_NEW(LightProbeProxyVolumeManager, kMemRenderer)();
}

void DestroyLightProbeProxyVolumeManager()
{
    VZ_DELETE(s_Manager, kMemRenderer);
    s_Manager = nullptr;
}

LightProbeProxyVolumeManager* GetLightProbeProxyVolumeManager()
{
    return s_Manager;
}

int32_t GetLightProbeUsageMode(uint32_t probeFlags, const RenderNode& node, uint32_t indexValue, bool allowBlend)
{
    const uint32_t u = (node.rendererFlags >> RenderNode::kLightProbeUsageShift) & 7;
    const uint32_t a = indexValue >> 16;
    const uint32_t b = indexValue & 0xFFFF;
    const bool p = ((u == 1 || u == 2) && (probeFlags & 2) != 0) || (u == 3 && (probeFlags & 1) != 0);
    // A high half below 0xFFFE settles on 0 before the node's usage counts. With indexValue
    // 0xFFFFFFFF, usage 1 and probeFlags 2, p holds and the result is 4 with or without
    // allowBlend, since the low half is not below 0xFFFE either.
    if (a < 0xFFFE)
        return 0;
    if (u == 4)
        return 5;
    if (p && allowBlend && node.lodMask > 1)
        return b < 0xFFFE ? 3 : 4;
    if (b < 0xFFFE)
        return 0;
    return p ? 4 : 1;
}

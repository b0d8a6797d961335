#pragma once
#include "Platform/GIKit/GpuTexture.h"

// How the kit refers to one GI output: it owns the output's updater and releases it with itself.
class VuruzGPUTexture : public Enlighten::IGpuTexture
{
public:
    void Release() override;
    ~VuruzGPUTexture() override {}
    Enlighten::IGpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    friend VuruzGPUTexture* CreateVuruzGPUTexture(Enlighten::IGpuTextureUpdater* updater);
    explicit VuruzGPUTexture(Enlighten::IGpuTextureUpdater* updater) : m_Updater(updater) {}

    Enlighten::IGpuTextureUpdater* m_Updater;
};

// Takes the updater; null without one (or when the kit's allocator gives nothing, the updater then
// being released).
VuruzGPUTexture* CreateVuruzGPUTexture(Enlighten::IGpuTextureUpdater* updater);

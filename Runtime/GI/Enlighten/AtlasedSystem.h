#pragma once
#include "Platform/GIKit/CpuSystem.h"

class VuruzGPUTexture;
struct SystemAtlasTextures;

// The kit's system, writing its solved output straight into its rectangle of an atlas texture and
// marking the atlas for upload.
class AtlasedSystem : public Enlighten::CpuSystem
{
public:
    explicit AtlasedSystem(int32_t flags) : Enlighten::CpuSystem(flags) {}
    // Leaves the atlas (one user per output) and releases both output textures.
    ~AtlasedSystem() override;

    bool CommitOutputs() override;

    SystemAtlasTextures* m_Atlas = nullptr;
    // [0] irradiance, [1] directionality; each owns its texture updater.
    VuruzGPUTexture* m_OutputTextures[2] = {nullptr, nullptr};
};

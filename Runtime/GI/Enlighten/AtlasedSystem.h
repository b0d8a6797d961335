#pragma once
#include "Platform/GIKit/CpuSystem.h"

namespace Enlighten
{
class IGpuTextureUpdater;
}
struct SystemAtlasTextures;

// The kit's system, writing its solved output straight into its rectangle of an atlas texture and
// marking the atlas for upload.
class AtlasedSystem : public Enlighten::CpuSystem
{
public:
    explicit AtlasedSystem(int32_t flags) : Enlighten::CpuSystem(flags) {}
    // Leaves the atlas (one user per output) and releases both output updaters.
    ~AtlasedSystem() override;

    // Runs on the kit's worker: publishes the solve, then marks the atlas changed.
    bool CommitOutputs() override;

    SystemAtlasTextures* m_Atlas = nullptr;
    // [0] irradiance, [1] directionality; the system owns them.
    Enlighten::IGpuTextureUpdater* m_OutputTextures[2] = {nullptr, nullptr};
};

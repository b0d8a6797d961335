#pragma once
#include <cstdint>

struct RenderSurfaceBase;

// Flag bits of RenderTargetsDesc::flags.
enum RenderTargetsFlags : uint32_t
{
    // Set by the render-pass emulation on every setup it makes.
    kRenderTargetsFromRenderPass = 0x20,
    // The subpass reads its depth attachment as well as testing against it.
    kRenderTargetsSubPassFlag = 0x40,
};

// One render-target setup, handed by value to the back end's SetRenderTargets. Load and store
// actions use the codes of RenderSurfaceBase.h.
struct RenderTargetsDesc
{
    enum
    {
        kMaxColors = 8
    };

    RenderSurfaceBase* color[kMaxColors] = {};
    RenderSurfaceBase* depth = nullptr;
    uint32_t colorCount = 0;
    int32_t mipLevel = 0;
    // -1 for none.
    int32_t cubemapFace = -1;
    int32_t depthSlice = 0;
    uint32_t flags = 0;
    uint8_t colorLoadAction[kMaxColors] = {};
    uint8_t colorStoreAction[kMaxColors] = {};
    uint8_t depthLoadAction = 0;
    uint8_t depthStoreAction = 0;
};

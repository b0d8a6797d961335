#pragma once
#include <cstdint>

struct RenderSurfaceBase;

// What a display's surface should look like.
struct RenderingSurfaceParams
{
    int32_t sampleCount;
    // 0 or less: the system size.
    int32_t renderWidth;
    int32_t renderHeight;
    int32_t srgb;
    int32_t wideColor;
    int32_t framebufferOnly;
    int32_t memorylessDepth;
    int32_t noDepthStencil;
    int32_t useCVTextureCache;
};

// The size and samples the shell gives with every engine render-surface create or update.
struct ShellRenderBufferDesc
{
    uint32_t width;
    uint32_t height;
    int32_t depth;
    int32_t samples;
    int32_t flag;
};

// The common head of every display's rendering surface; each graphics API extends it.
struct VuruzDisplaySurfaceBase
{
    RenderSurfaceBase* engineColorBuffer;
    RenderSurfaceBase* engineDepthBuffer;
    RenderSurfaceBase* systemColorBuffer;
    RenderSurfaceBase* systemDepthBuffer;
    void* cvTextureCache;
    void* cvTextureCacheTexture;
    void* cvPixelBuffer;
    uint32_t targetWidth, targetHeight;
    uint32_t systemWidth, systemHeight;
    // 0 when multisampling is not supported.
    int32_t sampleCount;
    int32_t useCVTextureCache;
    int32_t srgb;
    int32_t wideColor;
    int32_t noDepthStencil;
    int32_t allowScreenshot;
    int32_t memorylessDepth;
    int32_t api;
};

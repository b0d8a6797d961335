#pragma once
#include <cstdint>

struct GraphicsCaps;

// What only the Metal back end reads, fixed at device creation.
struct GraphicsCapsMetal
{
    uint32_t featureFlags = 0;
    bool metalMemorylessMSAAResolve = false;
    bool metalDeferredStoreActions = false;
    bool metalValidateRenderTargetsOnSwitch = false;
    bool metalDepthResolve = false;
    bool metalIndirectDraw = false;
    bool metalComputePipelineDescriptor = false;
    bool metalTessellation = false;
    bool metalSwapStencilFaces = false;
    bool metalBufferOffsetCalls = false;
    bool metalTextureViews = false;
    bool metalFunctionLabels = false;
    bool metalOS10 = false;
    bool metalHeaps = false;
    bool metalVendorAMD = false;
    bool metalVendorApple = false;
    bool metalVendorIntel = false;
    bool metalVendorNVIDIA = false;
    bool metalGPUFamily2 = false;
    bool metalSplitCommandBuffers = false;
    bool supportsWideColor = false;
    bool hasMemorylessRenderTargets = false;
    // Indexed by TextureFormat and RenderTextureFormat: what the GPU takes.
    uint8_t textureFormatSupport[66] = {};
    uint8_t renderTextureFormatSupport[29] = {};
};

const GraphicsCapsMetal& GetGraphicsCapsMetal();
GraphicsCapsMetal& GetGraphicsCapsMetalForUpdate();

// Metal feature sets, by Apple's enumerator values.
enum
{
    kMetalFeatureSetGPUFamily2_v1 = 1,
    kMetalFeatureSetGPUFamily3_v1 = 4,
    kMetalFeatureSetGPUFamily1_v3 = 5,
    kMetalFeatureSetGPUFamily3_v2 = 7,
};

// Fills the capability record from gMetalDevice and the shell; prints the device name.
void InitMetalGraphicsCaps(GraphicsCaps& caps);

#pragma once
#include <cstdint>
#include "Runtime/Graphics/Format/GraphicsFormat.h"

// What the current device can do. The back end fills it when it is created; then graphics start-up
// calls SharedCapsPostInitialize, after which the record is final and the callbacks registered
// on GlobalCallbacks::afterGraphicsCapsInitialized have run. Later subsystems add their fields here.
struct GraphicsCaps
{
    // Device abilities the device layer itself reads.
    bool hasNativeRenderPass = false;
    bool hasRandomWrite = false;
    // The shared default vertex buffers are made once and handed out unchanged (the client caches them).
    bool cacheDefaultVertexBuffers = false;
    bool has32BitIndexBuffer = false;
    bool hasDynamicResolution = false;
    // Upload buffers are recycled behind GPU fences by a pool that start-up creates.
    bool useFencedUploadBufferPool = false;
    bool hasInstancing = false;
    // Largest constant buffer in bytes (0: none) and the device's per-draw instance limit.
    int32_t maxConstantBufferSize = 0;
    int32_t maxInstanceCount = 0;
    // Neither side of a render target may exceed this.
    int32_t maxRenderTextureSize = 4096;
    GraphicsFormat defaultRenderTargetFormat = kFormatRGBA8_UNorm;
    GraphicsFormat defaultHDRRenderTargetFormat = kFormatRGBA16_SFloat;
    // Projections: clip depth runs from -w to w (OpenGL) rather than 0 to w; the depth buffer is reversed.
    bool usesOpenGLDepthRange = false;
    bool usesReverseZ = false;
    // Neither side of a texture may exceed this.
    int32_t maxTextureSize = 4096;
    // Format support, answered by the back end (usage kFormatUsageAny: any usage); null supports nothing.
    bool (*isFormatSupported)(GraphicsFormat format, int32_t usage, bool allowCompatible) = nullptr;
    enum
    {
        kFormatUsageAny = -1,
        kFormatUsageRender = 3,
    };
    bool IsFormatSupported(GraphicsFormat format, int32_t usage, bool allowCompatible) const
    {
        return isFormatSupported != nullptr && isFormatSupported(format, usage, allowCompatible);
    }
    // GPU program types the device accepts (the GLSL-family types are created only when listed).
    int32_t supportedProgramTypes[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t supportedProgramTypeCount = 0;
    // The field SetCapsValue writes; nothing in the engine reads it.
    uint64_t externalValue = 0;

    // True once SharedCapsPostInitialize ran.
    bool isFinal = false;

    // Derives the flags that follow from the ones the back end set, then runs the caps-final callbacks.
    void SharedCapsPostInitialize();
};

const GraphicsCaps& GetGraphicsCaps();
// For the back end that fills the record, and for tests.
GraphicsCaps& GetGraphicsCapsForUpdate();
// Back to the defaults of a fresh record (tests, device re-creation).
void ResetGraphicsCaps();

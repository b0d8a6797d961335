#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderPassContext.h"

struct CameraLoopContext;
struct DeviceStencilState;

// What one deferred loop job draws or classifies with: its own pass context, a counted context and
// the range of sorted positions.
class DeferredRenderLoopScratch : public ThreadSharedObject
{
public:
    enum ShadowMaskMode : int32_t
    {
        kShadowMaskNone = 0,
        kShadowMaskTarget = 1,
        kShadowMaskForward = 2,
    };

    // Takes a reference on the context.
    DeferredRenderLoopScratch(const ShaderPassContext& passContext, CameraLoopContext& context);

    // Drops the context reference; the job is done with it.
    void EndJob();

    ShaderPassContext passContext;
    CameraLoopContext* context;
    const DeviceStencilState* stencilState;
    int32_t shadowMaskMode;
    bool mixedMainLight;
    uint32_t firstItem;
    uint32_t endItem;

protected:
    ~DeferredRenderLoopScratch() override;
};

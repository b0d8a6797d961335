#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/Shaders/ShaderPassContext.h"

struct CameraLoopContext;

// What one forward draw job owns: its copy of the pass context, a counted context, its range of the
// sorted items and where it stands among the queue's extra nodes.
class ForwardShaderRenderLoopScratch : public GfxDeviceAsyncCommand::ArgScratch
{
public:
    // Takes a reference on the context.
    ForwardShaderRenderLoopScratch(const ShaderPassContext& passContext, CameraLoopContext& context);

    // Drops the context reference.
    void EndJob() override;

    ShaderPassContext passContext;
    CameraLoopContext* context;
    uint32_t firstItem;
    uint32_t endItem;
    // The node index where this job's extra nodes start; the render queue reached before its first
    // item (and the value it started from), and the queue the loop ends below.
    uint32_t extraNodeCursor;
    int32_t queueCursor;
    int32_t queueCursorStart;
    int32_t endQueue;
    // The last job also runs the extra nodes that remain below the end queue.
    bool lastJob;
    // The quality level's shadowmask mode is 0.
    bool noShadowmask;

protected:
    ~ForwardShaderRenderLoopScratch() override;
};

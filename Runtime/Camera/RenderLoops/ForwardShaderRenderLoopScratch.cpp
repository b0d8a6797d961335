/*
 * Each scratch keeps its loop context alive by a counted reference, which the constructor takes
 * and EndJob gives back, at the latest from the destructor.
 */
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoopScratch.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"

ForwardShaderRenderLoopScratch::ForwardShaderRenderLoopScratch(const ShaderPassContext& sourceContext,
                                                               CameraLoopContext& loopContext)
    : ArgScratch(kMemTempJobAlloc), passContext(sourceContext), context(&loopContext), firstItem(0), endItem(0),
      extraNodeCursor(0), queueCursor(0), queueCursorStart(0), endQueue(0), lastJob(false), noShadowmask(false)
{
    context->AddRef();
}

void ForwardShaderRenderLoopScratch::EndJob()
{
    if (context != nullptr)
        context->Release();
    // Cleared so that the destructor's EndJob, after an explicit one, releases nothing twice.
    context = nullptr;
}

ForwardShaderRenderLoopScratch::~ForwardShaderRenderLoopScratch()
{
    EndJob();
}

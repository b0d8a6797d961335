/*
 * Holds one counted reference on the loop context per job, taken at construction and given back by
 * EndJob or, at the latest, by the destructor.
 */
#include "Runtime/Camera/RenderLoops/DeferredRenderLoopScratch.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"

DeferredRenderLoopScratch::DeferredRenderLoopScratch(const ShaderPassContext& sourceContext,
                                                     CameraLoopContext& loopContext)
    : ThreadSharedObject(kMemTempJobAlloc), passContext(sourceContext), context(&loopContext), stencilState(nullptr),
      shadowMaskMode(kShadowMaskNone), mixedMainLight(false), firstItem(0), endItem(0)
{
    context->AddRef();
}

void DeferredRenderLoopScratch::EndJob()
{
    if (context != nullptr)
        context->Release();
    // Null makes the destructor's later call do nothing, so the reference is dropped only once.
    context = nullptr;
}

DeferredRenderLoopScratch::~DeferredRenderLoopScratch()
{
    EndJob();
}

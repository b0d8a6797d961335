/*
 * Fills the slot arrays of the descriptors when they are built, so that code can write to a slot
 * such as colorAttachments[0] without creating it first.
 */
#include "Platform/Metal/MetalDescriptors.h"

template <typename T>
static std::vector<std::shared_ptr<T>> MakeSlots(size_t count)
{
    // The sized vector starts out with null pointers; the loop then gives each slot an object of
    // its own, so changing one slot leaves the others alone.
    std::vector<std::shared_ptr<T>> slots(count);
    for (std::shared_ptr<T>& slot : slots)
        slot = std::make_shared<T>();
    return slots;
}

MTLVertexDescriptor::MTLVertexDescriptor()
{
    reset();
}

// Builds new slot objects instead of clearing the old ones, so a slot pointer taken earlier no
// longer reaches this descriptor.
void MTLVertexDescriptor::reset()
{
    attributes = MakeSlots<MTLVertexAttributeDescriptor>(kMaxAttributes);
    layouts = MakeSlots<MTLVertexBufferLayoutDescriptor>(kMaxLayouts);
}

MTLRenderPipelineDescriptor::MTLRenderPipelineDescriptor()
    : colorAttachments(MakeSlots<MTLRenderPipelineColorAttachmentDescriptor>(kMaxColorAttachments))
{
}

MTLStageInputOutputDescriptor::MTLStageInputOutputDescriptor()
    : attributes(MakeSlots<MTLAttributeDescriptor>(kMaxAttributes)),
      layouts(MakeSlots<MTLBufferLayoutDescriptor>(kMaxLayouts))
{
}

MTLRenderPassDescriptor::MTLRenderPassDescriptor()
    : colorAttachments(MakeSlots<MTLRenderPassColorAttachmentDescriptor>(kMaxColorAttachments)),
      depthAttachment(std::make_shared<MTLRenderPassDepthAttachmentDescriptor>()),
      stencilAttachment(std::make_shared<MTLRenderPassStencilAttachmentDescriptor>())
{
}

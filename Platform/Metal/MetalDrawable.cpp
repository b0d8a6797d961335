/*
 * Builds a display layer's ring of render-target textures and hands them out in turn: nextDrawable
 * marks a drawable busy, and present frees it again.
 */
#include "Platform/Metal/MetalDrawable.h"

#include "Platform/Metal/MetalDevice.h"

void MTLDrawable::present()
{
    // Counted before the drawable is freed, so a thread that sees it free also sees the new count.
    m_PresentCount.fetch_add(1);
    m_Busy.store(false);
}

MTLDisplayLayer::MTLDisplayLayer(MTLDevice& device, uint32_t width, uint32_t height, MTLPixelFormat format,
    uint32_t drawableCount)
    : m_Width(width), m_Height(height), m_Format(format)
{
    MTLTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.usage = MTLTextureUsageRenderTarget | MTLTextureUsageShaderRead;
    for (uint32_t i = 0; i < drawableCount; ++i)
        m_Drawables.push_back(std::make_shared<MTLDrawable>(device.newTextureWithDescriptor(descriptor)));
}

std::shared_ptr<MTLDrawable> MTLDisplayLayer::nextDrawable()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (size_t tried = 0; tried < m_Drawables.size(); ++tried)
    {
        const std::shared_ptr<MTLDrawable>& drawable = m_Drawables[m_Next];
        // Advances past busy drawables too, so the next call starts behind the last one tried.
        m_Next = (m_Next + 1) % m_Drawables.size();
        if (!drawable->IsBusy())
        {
            drawable->SetBusy(true);
            return drawable;
        }
    }
    return nullptr;
}

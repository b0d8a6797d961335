/*
 * Hands out drawables from a ring that is built on the first request and dropped when a setting it
 * depends on changes. The setters and nextDrawable share one mutex, so a ring is never built from
 * half-changed settings.
 */
#include "Platform/Metal/MetalLayer.h"

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalDrawable.h"

CAMetalLayer::CAMetalLayer(uint32_t width, uint32_t height) : m_Width(width), m_Height(height) {}

// Defined here because the header just forward-declares MTLDisplayLayer, and unique_ptr needs the
// complete type to delete it.
CAMetalLayer::~CAMetalLayer() = default;

void CAMetalLayer::setDevice(std::shared_ptr<MTLDevice> device)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Compared before the move below, which empties the parameter.
    if (device != m_Device)
        m_Ring.reset();
    m_Device = std::move(device);
}

void CAMetalLayer::setPixelFormat(MTLPixelFormat format)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (format != m_Format)
        m_Ring.reset();
    m_Format = format;
}

void CAMetalLayer::setDrawableSize(uint32_t width, uint32_t height)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (width != m_Width || height != m_Height)
        m_Ring.reset();
    m_Width = width;
    m_Height = height;
}

std::shared_ptr<MTLDrawable> CAMetalLayer::nextDrawable()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Device || m_Width == 0 || m_Height == 0)
        return nullptr;
    // Drawables of an old ring still in flight keep their textures until they are presented.
    if (!m_Ring)
        m_Ring.reset(new MTLDisplayLayer(*m_Device, m_Width, m_Height, m_Format));
    return m_Ring->nextDrawable();
}

#pragma once
#include "Platform/Metal/MetalTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>

class MTLDevice;
class MTLDisplayLayer;
class MTLDrawable;

// A view's Metal layer: the settings the shell gives it and a ring of drawables of the drawable size
// and pixel format, made again when either changes.
class CAMetalLayer
{
public:
    CAMetalLayer(uint32_t width, uint32_t height);
    virtual ~CAMetalLayer();

    void setDevice(std::shared_ptr<MTLDevice> device);
    const std::shared_ptr<MTLDevice>& device() const { return m_Device; }
    void setPixelFormat(MTLPixelFormat format);
    MTLPixelFormat pixelFormat() const { return m_Format; }
    void setDrawableSize(uint32_t width, uint32_t height);
    uint32_t drawableWidth() const { return m_Width; }
    uint32_t drawableHeight() const { return m_Height; }
    void setFramebufferOnly(bool value) { m_FramebufferOnly = value; }
    bool framebufferOnly() const { return m_FramebufferOnly; }
    void setPresentsWithTransaction(bool value) { m_PresentsWithTransaction = value; }
    bool presentsWithTransaction() const { return m_PresentsWithTransaction; }
    void setDrawsAsynchronously(bool value) { m_DrawsAsynchronously = value; }
    bool drawsAsynchronously() const { return m_DrawsAsynchronously; }

    // Null without a device, or while every drawable of the ring is still on its way to the display.
    virtual std::shared_ptr<MTLDrawable> nextDrawable();

    // The layer object's own lock, as synchronising on the layer takes it.
    std::recursive_mutex& Monitor() { return m_Monitor; }

private:
    std::recursive_mutex m_Monitor;
    std::mutex m_Mutex;
    std::shared_ptr<MTLDevice> m_Device;
    MTLPixelFormat m_Format = MTLPixelFormatBGRA8Unorm;
    uint32_t m_Width, m_Height;
    bool m_FramebufferOnly = true;
    bool m_PresentsWithTransaction = false;
    bool m_DrawsAsynchronously = false;
    std::unique_ptr<MTLDisplayLayer> m_Ring;
};

#pragma once
#include "Platform/Metal/MetalObject.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class MTLDevice;

// A displayable texture of a layer. It is busy from the moment the layer hands it out until the
// command buffer that presents it has been scheduled and the display has shown it.
class MTLDrawable : public MTLObject
{
public:
    explicit MTLDrawable(std::shared_ptr<MTLTexture> texture) : m_Texture(std::move(texture)) {}

    virtual const std::shared_ptr<MTLTexture>& texture() const { return m_Texture; }
    virtual void present();

    uint32_t GetPresentCount() const { return m_PresentCount.load(); }
    bool IsBusy() const { return m_Busy.load(); }
    void SetBusy(bool busy) { m_Busy.store(busy); }

private:
    std::shared_ptr<MTLTexture> m_Texture;
    std::atomic<uint32_t> m_PresentCount{0};
    std::atomic<bool> m_Busy{false};
};

// The layer of a display: a ring of drawables of one size and pixel format.
class MTLDisplayLayer
{
public:
    MTLDisplayLayer(MTLDevice& device, uint32_t width, uint32_t height, MTLPixelFormat format, uint32_t drawableCount = 3);
    virtual ~MTLDisplayLayer() = default;

    // The next drawable of the ring, or null while every drawable is still busy.
    virtual std::shared_ptr<MTLDrawable> nextDrawable();

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    MTLPixelFormat GetPixelFormat() const { return m_Format; }
    const std::vector<std::shared_ptr<MTLDrawable>>& GetDrawables() const { return m_Drawables; }

private:
    std::mutex m_Mutex;
    uint32_t m_Width, m_Height;
    MTLPixelFormat m_Format;
    std::vector<std::shared_ptr<MTLDrawable>> m_Drawables;
    size_t m_Next = 0;
};

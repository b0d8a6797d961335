#pragma once
#include "Runtime/GfxDevice/metal/GfxDeviceMetalBase.h"
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"

#include <map>

class VertexDeclarationCacheMetal;

// The Metal device that is created; one exists at a time.
class GfxDeviceMetal : public GfxDeviceMetalBase
{
public:
    explicit GfxDeviceMetal(MemLabelId label);
    ~GfxDeviceMetal() override;

    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc) override;
    void InitBuffer(GfxBuffer* buffer, const void* data) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void CopyBuffer(GfxBuffer* source, GfxBuffer* destination) override;
    void SetComputeBufferData(GfxBuffer* buffer, uint32_t size, uint32_t offset, const void* data) override;
    void GetComputeBufferData(GfxBuffer* buffer, uint32_t size, uint32_t offset, void* destination) override;
    void SetComputeBufferCounterValue(GfxBuffer* buffer, uint32_t value) override;
    void CopyComputeBufferCount(GfxBuffer* source, GfxBuffer* destination, uint32_t offset) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override;

    void PresentFrame() override;
    void SubmitPendingCommands() override;
    void FinishRendering() override;
    // Advances the frame counter, takes the display's next drawable as the back buffer and makes the
    // back buffer the render target.
    void StartFrameOnSurfaces();

    void RegisterComputeBuffer(BufferMetal* buffer);
    void UnregisterComputeBuffer(BufferMetal* buffer);
    BufferMetal* FindComputeBuffer(uint32_t id) const;
    MTLDepthStencilState* GetDepthStencilState(const DepthStencilKey& key) { return m_DepthStencilCache.Get(key); }
    MetalScratchBuffer& GetMainScratchBuffer() { return *m_MainScratch; }
    MetalScratchBuffer& GetHeapScratchBuffer() { return *m_HeapScratch; }

private:
    MetalDepthStencilCache m_DepthStencilCache;
    VertexDeclarationCacheMetal* m_VertexDeclarations = nullptr;
    std::map<uint32_t, BufferMetal*> m_ComputeBuffers;
    uint32_t m_NextComputeBufferID = 1;
};

// The device singleton; null before construction and after destruction.
GfxDeviceMetal* GetGfxDeviceMetal();
// The real device as the shell's bridge sees it.
GfxDeviceMetal* GetRealGfxDeviceMetal();
// The depth-stencil state of a description from the device's cache.
MTLDepthStencilState* GetDepthStencilStateMetal(const DepthStencilKey& key);
// The frame's command buffer of the real device, for the shell to present on; null when none.
std::shared_ptr<MTLCommandBuffer> VuruzCurrentMTLCommandBuffer();

// Makes the Metal device: null without a shell Metal device. Registered with the device factory.
GfxDevice* CreateGfxDeviceMetalBackend();
void RegisterGfxDeviceMetal();

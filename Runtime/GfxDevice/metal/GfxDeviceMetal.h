#pragma once
#include "Runtime/GfxDevice/metal/ComputeProgramMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetalBase.h"
#include "Runtime/GfxDevice/metal/MetalClearShader.h"
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"

#include "Runtime/GfxDevice/metal/MetalRenderTargetFormatSet.h"

#include <map>
#include <vector>

class MTLComputePipelineState;
class MTLFunction;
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
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    // Names the program; a tessellation program's patch kernel takes the name as its label.
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override;

    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface) override;
    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* destination) override;
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destinationX, int32_t destinationY) override;
    // The index of a pass's format set, given in order of first appearance; never removed.
    uint16_t InternRenderTargetFormatSet(const MetalRenderTargetFormatSet& set);
    const std::vector<const MetalRenderTargetFormatSet*>& GetRenderTargetFormatSets() const { return m_RenderTargetFormatList; }

    void GenerateMips(RenderSurfaceBase* surface) override;
    void CopyTexture(TextureID source, TextureID destination) override;
    void CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip, TextureID destination,
                            int32_t destinationElement, int32_t destinationMip) override;
    void CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip, const GfxRectInt& sourceRect,
                           TextureID destination, int32_t destinationElement, int32_t destinationMip, int32_t destinationX,
                           int32_t destinationY) override;

    void CreateComputeProgram(ComputeProgramHandle& outProgram, const char* name, const uint8_t* code,
                              uint32_t codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void DispatchComputeProgram(ComputeProgramHandle program, int32_t threadGroupsX, int32_t threadGroupsY,
                                int32_t threadGroupsZ) override;
    void DispatchComputeProgramIndirect(ComputeProgramHandle program, GfxBuffer* argumentsBuffer,
                                        uint32_t argumentsOffset) override;
    // The pipeline of a kernel, with the stage input of a patch kernel; a failed creation is kept (as
    // null) and not tried again. The cache holds the function for as long as the entry lives.
    std::shared_ptr<MTLComputePipelineState> GetComputePipelineState(const ComputePipelineKey& key,
                                                                      const std::shared_ptr<MTLFunction>& function);

    // The first frame starts on the shell's surfaces unless the shell's bridge has already done so.
    void BeginFrame() override;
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

    MetalClearShader& GetClearShader() { return m_ClearShader; }

    void SubmitAsyncReadback(GfxAsyncReadbackData* data, const GfxAsyncReadbackRequest& request,
                             int32_t requestNumber) override;
    void WaitAsyncReadback(GfxAsyncReadbackData* data, bool wait, int32_t requestNumber) override;

private:
    MetalDepthStencilCache m_DepthStencilCache;
    MetalClearShader m_ClearShader;
    VertexDeclarationCacheMetal* m_VertexDeclarations = nullptr;
    std::map<uint32_t, BufferMetal*> m_ComputeBuffers;
    std::map<MetalRenderTargetFormatSet, uint16_t, MetalRenderTargetFormatSetLess> m_RenderTargetFormats;
    std::map<ComputePipelineKey, std::pair<std::shared_ptr<MTLFunction>, std::shared_ptr<MTLComputePipelineState>>,
             ComputePipelineKeyLess>
        m_ComputePipelines;
    std::vector<const MetalRenderTargetFormatSet*> m_RenderTargetFormatList;
    bool m_SurfacesStarted = false;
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

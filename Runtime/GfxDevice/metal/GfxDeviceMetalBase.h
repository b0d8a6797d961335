#pragma once
#include "Runtime/GfxDevice/ISinglePassStereoImpl.h"
#include "Runtime/GfxDevice/metal/FrameTimingManagerMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetalDefaults.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/MetalPipeKey.h"
#include "Runtime/GfxDevice/metal/MetalTextureBindings.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Platform/Metal/MetalTypes.h"

#include <cstdint>
#include <memory>

// Colour store action of an attachment from its engine store code.
MTLStoreAction ChooseColorStoreAction(uint32_t code, uint32_t memorylessMode, MTLStorageMode storageMode, bool hasResolve,
                                      bool resolveRequested);
// A pixel rectangle as a viewport over the whole depth range.
MTLViewport MakeMetalViewport(const GfxRectInt& rect);
// Clear values a pass begun without explicit clears uses: eight RGBA colours; depth, stencil and 8 more bytes.
extern float gPassClearColors[8][4];
extern uint8_t gPassDepthStencilClear[16];

class BufferMetal;
class GpuProgramMetal;
class MTLBuffer;
class MetalStateCaches;

// Nearly all of the Metal device's behaviour. It refuses to create, initialise or delete buffers
// (graphics jobs reach it, and only the real device owns buffers); GfxDeviceMetal supplies those.
class GfxDeviceMetalBase : public GfxDeviceMetalDefaults
{
public:
    enum
    {
        kStageCount = 3, // 0 compute, 1 vertex, 2 fragment
        kBufferSlots = 31,
        kAsyncDataElementSize = 16, // one AsyncReadbackDataMetal
    };

    explicit GfxDeviceMetalBase(MemLabelId label);
    ~GfxDeviceMetalBase() override;

    // Life cycle and frames
    void InvalidateState() override;
    bool CanRenderThisFrame() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void Flush() override;
    void* GetNativeGfxDevice() override;
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override;

    // Fixed-function state
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(int32_t cullMode) override;
    void SetWireframe(bool enable) override;
    bool GetWireframe() override;
    void SetInvertProjectionMatrix(bool enable) override;
    void SetBackfaceMode(bool backface) override;
    void SetViewport(const GfxRectInt& rect) override;
    GfxRectInt GetViewport() override;
    void SetScissorRect(const GfxRectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override;
    GfxRectInt GetScissorRect() override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void UpdateViewProjectionMatrix() override;

    // Buffers
    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc) override;
    // A buffer over dynamic vertex memory of the main scratch buffer; its chunk source comes back
    // through outScratch (the caller deletes it under "GfxDevice"). The size is given per chunk.
    GfxBuffer* CreateScratchBuffer(GfxScratchMemory** outScratch, uint32_t size, int32_t kind, bool flag) override;
    void InitBuffer(GfxBuffer* buffer, const void* data) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void UpdateBuffer(GfxBuffer* buffer, const void* data) override;
    void* BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, uint32_t bytesWritten) override;
    void* GetNativeBufferPointer(GfxBuffer* buffer) override;

    // Render targets and passes
    void SetRenderTargets(const GfxRenderTargetSetup& setup) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) override { return m_Context.activeTargets.color[index]; }
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return m_Context.activeTargets.depth; }
    int32_t GetActiveRenderTargetCount() override { return int32_t(m_Context.activeTargets.colorCount); }
    void SetBackBufferColorDepthSurface(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface) override;
    uint32_t RenderSurfaceStructSize(bool color) override;
    RenderSurfaceBase* AllocRenderSurface(bool color) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
    void CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, GraphicsFormat format) override;
    void CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void CopyRenderSurface(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    // Clear colours (colorCount of them) and the 16-byte depth-stencil clear may be null.
    void SetRenderTargetsImpl(const RenderTargetsDesc& setup, const float* clearColors, const void* depthStencilClear);
    // Bit 0 clear: the back buffer becomes the active target; set: the targets stay.
    void EndCurrentRenderPass(int variant);
    void BeginRenderPassOnActiveTargets(uint32_t clearFlags, const ColorRGBAf& clearColor, uint32_t clearStencil,
                                        float clearDepth);
    void EnsureRenderPass();
    void SetRenderSurfaceMemorylessMode(RenderSurfaceBase* surface, uint32_t mode);
    // Viewport over the whole first colour target, scissor off.
    void ResetViewportAndScissor();

    // Engine passes: all attachments bound at once, subpasses as remap values.
    void BeginRenderPassImpl(const RenderPassSetup& setup) override;
    void NextSubPassImpl() override;
    void EndRenderPassImpl() override;
    uint64_t GetOutputRemap() const { return m_OutputRemap; }
    void ScaleRenderSurface(RenderSurfaceBase* surface, float widthScale, float heightScale) override;

    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface,
                               const GfxRectInt& rect) override;

    // Textures
    void SetTextures(ShaderType stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, const GfxSamplerSettings& settings) override;
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, uint32_t dataSize, int32_t width,
                         int32_t height, GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t mipLevel, int32_t x,
                                int32_t y, int32_t width, int32_t height, GraphicsFormat format) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, uint32_t faceDataSize, int32_t size,
                           GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t width, int32_t height,
                         int32_t depth, GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, int32_t dimension) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    MetalTextureBindings& GetTextureBindings() { return m_TextureBindings; }

    // Shaders, constant buffers and draws
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterData) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    bool IsShaderActive(ShaderType stage) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void UpdateConstantBuffer(int32_t bufferID, const void* data, uint32_t size) override;
    // Keys as the store's: name id low, size high. Each buffer takes the size of its new key; the
    // instance count does not matter on Metal.
    void ResizeConstantBuffers(const uint64_t* oldKeys, const uint64_t* newKeys, int32_t count, int32_t instanceCount);
    void BeforeDrawCall() override;
    // The stereo block's epilogue of a draw: a muted eye gets its real matrices back.
    void AfterDrawCall();
    void DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                     int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration) override;
    void DrawBuffersIndirect(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                             VertexDeclaration* declaration, GfxPrimitiveType topology, GfxBuffer* argumentsBuffer,
                             uint32_t argumentsOffset) override;
    void DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount) override;
    void DrawNullGeometryIndirect(GfxPrimitiveType topology, GfxBuffer* argumentsBuffer, uint32_t argumentsOffset) override;
    void DrawIndexedNullGeometry(GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount,
                                 int32_t instanceCount, int32_t firstIndex) override;
    void DrawIndexedNullGeometryIndirect(GfxPrimitiveType topology, GfxBuffer* indexBuffer, GfxBuffer* argumentsBuffer,
                                         uint32_t argumentsOffset) override;
    // Frees the record's header allocation when done.
    void DrawBuffersBatched(const GfxBatchedDraw& batch) override;

    // Binds a buffer at a slot of a stage (0 compute, 1 vertex, 2 fragment); the encoder hears of it at
    // the next flush, or now when immediate.
    void SetConstantBufferForStage(int32_t stage, int32_t slot, const std::shared_ptr<MTLBuffer>& buffer, uint64_t offset,
                                   bool immediate);
    void BindConstantBuffers(int32_t firstStage, int32_t lastStage);
    void BindBufferById(uint32_t id, int32_t slot, int32_t stage, bool markWritten);
    // Fills the key and sets the pipeline and the dirty fixed-function state; false when the draw
    // has no pipeline and must be skipped.
    bool PrepareDraw(const VertexDeclaration* declaration, const VertexStreamSource* streams, int32_t streamCount,
                     bool callBeforeDrawCall, metal::PipeKey& key);
    void WriteDrawCallInfo(uint32_t baseInstance, uint32_t instanceCount);
    void DrawRanges(const metal::PipeKey& key, GfxBuffer* indexBuffer, uint32_t indexSize, const VertexStreamSource* streams,
                    int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount, uint32_t instanceShift);
    // Per-draw data of a batched draw in scratch memory: drawCount slots of the 64-aligned stride, and
    // room for extraSize more bytes. False, with nothing allocated, when the memory cannot be had.
    bool AllocateBatchedDrawData(uint32_t drawCount, uint32_t perDrawSize, uint32_t extraSize,
                                 MetalScratchAllocation& allocation, uint32_t& stride);
    MetalConstantBufferStore& GetConstantBufferStore() { return m_Context.constantBuffers; }

    // Metal's own operations. The stereo ones are what the single-pass stereo block calls.
    virtual void StereoSetViewport(const GfxRectInt& rect);
    virtual void StereoEnableScissor(bool enable);
    virtual void StereoSetScissorRect(const GfxRectInt& rect);
    virtual void StereoSetEyeConstants(int32_t eye, bool switched);
    virtual void StereoCreateConstantBuffer(int32_t, const char*, const Vector4f*) {}
    virtual void StereoUpdateGlobals(int32_t, const void*) {}
    virtual void StereoUpdateMatrix(int32_t, int32_t, const Matrix4x4f&) {}
    virtual void StereoUpdateVector(int32_t, int32_t, const float*) {}
    virtual void StereoDrawBuffers(const StereoDrawArguments& draw, bool instanced);
    // Draws of a vertex program with a patch type: a compute pre-pass per range writes the control
    // points, patch data and factors, then the patches are drawn; the program's display mode may add
    // a wireframe.
    virtual void DrawBuffersTessellated(const metal::PipeKey& key, GfxBuffer* indexBuffer, uint32_t indexSize,
                                        const VertexStreamSource* streams, int32_t streamCount,
                                        const DrawBuffersRange* ranges, int32_t rangeCount, uint32_t instanceShift);
    virtual void DrawPatchesTessellated(const metal::PipeKey& key, GfxBuffer* indexBuffer, uint32_t indexSize,
                                        const VertexStreamSource* streams, int32_t streamCount,
                                        const DrawBuffersRange* ranges, int32_t rangeCount, uint32_t instanceShift);
    virtual int32_t GetMetalReserved0() { return 0; }
    virtual int32_t GetMetalReserved1() { return 0; }
    virtual int32_t GetMetalReserved2() { return 0; }
    virtual int32_t GetMetalReserved3() { return 0; }
    // With splitting on: submits now when no render encoder is open, else when it ends.
    virtual void SplitCommandBufferIfEnabled();

    // Ends the render pass (keeping the targets) and opens a compute encoder on the frame's command buffer.
    void SetActiveComputeProgram(void* program);

    // Scratch buffers, per-frame resource upkeep, the frame throttle.
    void StartFrameResources();
    // Waits for a frame slot, lets the command buffer give the slot back when the GPU completes it
    // (publishing its frame number) and submits without waiting.
    void ThrottleAndSubmit();
    BufferMetal* LookupComputeBuffer(uint32_t id);

    // Frame statistics: off unless the player asks for them; the record advances at every present.
    // The player setting "enableFrameTimingStats" at creation; on, frames are stamped and every
    // command buffer's GPU time is counted.
    void SetFrameTimingStatsEnabled(bool enabled)
    {
        m_FrameTimingStats = enabled;
        m_Context.SetFrameTiming(enabled ? &m_FrameTiming : nullptr);
    }
    void SetFrameTimingSettings(const MetalFrameTimingSettings* settings) { m_FrameTiming.SetSettings(settings); }
    FrameTimingManagerMetal& GetFrameTimingManager() { return m_FrameTiming; }

    // Read-back records are Metal's own, from the device's "AsyncDataPool"; SubmitMetalReadback fills them.
    GfxAsyncReadbackData* CreateAsyncReadbackData() override;
    void DeleteAsyncReadbackData(GfxAsyncReadbackData* data) override;
    const MemoryPool& GetAsyncDataPool() const { return m_AsyncDataPool; }

    MetalContext& GetContext() { return m_Context; }
    bool IsRasterStateDirty() const { return m_RasterStateChanged; }
    bool IsDepthStencilStateDirty() const { return m_DepthStencilStateChanged; }
    void ClearStateDirtyFlags() { m_RasterStateChanged = m_DepthStencilStateChanged = false; }
    MetalStateCaches& GetStateCaches() { return *m_StateCaches; }
    const MTLBuffer* GetBoundBuffer(int stage, int slot) const { return m_BoundBuffers[stage][slot].get(); }
    uint64_t GetBoundOffset(int stage, int slot) const { return m_BoundOffsets[stage][slot]; }

protected:
    void ApplyViewport(const GfxRectInt& rect);
    void ApplyScissorRect(const GfxRectInt& rect);
    void ResetComputeBindings();
    void ResetStageBindings(int stage);
    // The storage of a buffer: its own scratch buffer, memory and counter header.
    void InitBufferStorage(BufferMetal& buffer, const void* data, bool external);
    void* BeginWrite(BufferMetal& buffer, uint64_t offset, uint64_t length);
    static void CloseWrite(BufferMetal& buffer);

    // Forwards the stereo block's calls; Metal's viewport setter means something else than the stereo
    // one of the same signature, so the interface cannot be a base of the device itself.
    class StereoImpl : public ISinglePassStereoImpl
    {
    public:
        explicit StereoImpl(GfxDeviceMetalBase& device) : m_Device(device) {}
        void SetViewport(const GfxRectInt& rect) override { m_Device.StereoSetViewport(rect); }
        void OnScissorRectsChanged(const GfxRectInt&, const GfxRectInt&) override { m_Device.StereoEnableScissor(true); }
        void SetScissor(const GfxRectInt& rect) override { m_Device.StereoSetScissorRect(rect); }
        void SetActiveEye(int32_t eye, bool switched) override { m_Device.StereoSetEyeConstants(eye, switched); }
        void InitStereoConstants(int32_t set, const char* name, const Vector4f* offsets) override
        {
            m_Device.StereoCreateConstantBuffer(set, name, offsets);
        }
        void UploadStereoConstants(int32_t set, const void* image) override { m_Device.StereoUpdateGlobals(set, image); }
        void SetStereoConstantMatrix(int32_t set, int32_t offset, const Matrix4x4f& matrix) override
        {
            m_Device.StereoUpdateMatrix(set, offset, matrix);
        }
        void SetStereoConstantVector(int32_t set, int32_t offset, const float vector[4]) override
        {
            m_Device.StereoUpdateVector(set, offset, vector);
        }
        void DrawStereo(const StereoDrawArguments& draw, bool instanced) override { m_Device.StereoDrawBuffers(draw, instanced); }

    private:
        GfxDeviceMetalBase& m_Device;
    };

    StereoImpl m_StereoImpl;
    MetalContext m_Context;
    MetalTextureBindings m_TextureBindings;
    void* m_CurrentComputeProgram = nullptr;
    bool m_RasterStateChanged = true;
    bool m_DepthStencilStateChanged = true;
    uint64_t m_OutputRemap = 0x0123456701234567ull;
    int32_t m_PassDepthIndex = -1;
    FrameTimingManagerMetal m_FrameTiming;
    bool m_FrameTimingStats = false;
    // Records are handed out and returned on the device's thread only, so the pool needs no lock.
    MemoryPool m_AsyncDataPool;
    // Draws of the indirect family: the arguments come from the GPU, or are read on the CPU.
    // False when the arguments do not lie inside the buffer's data; without GPU indirect draws the
    // words are read here (vertex or index count, instance count, first vertex).
    bool ReadIndirectArguments(BufferMetal& arguments, uint32_t argumentsOffset, bool indexed, uint32_t words[3]);
    void DrawIndirect(GfxBuffer* indexBuffer, GfxPrimitiveType topology, BufferMetal& arguments, uint32_t argumentsOffset,
                      const uint32_t words[3]);
    void DrawNull(GfxPrimitiveType topology, GfxBuffer* indexBuffer, uint32_t count, int32_t instanceCount,
                  int32_t firstIndex);
    // A draw without ranges that stereo repeats per eye. In side-by-side stereo the stereo block
    // switches the eyes (viewport, scissor, eye constants) and calls back through StereoDrawBuffers;
    // with perEyeWhenInstanced, instanced stereo draws once per eye of the mask as well.
    struct PerEyeDraw
    {
        void (*issue)(GfxDeviceMetalBase& device, const void* context);
        const void* context;
    };
    void DrawForEachEye(const PerEyeDraw& draw, bool perEyeWhenInstanced);
    struct IndirectDrawCall
    {
        GfxBuffer* indexBuffer;
        GfxPrimitiveType topology;
        BufferMetal* arguments;
        uint32_t argumentsOffset;
        const uint32_t* words;
    };
    static void IssueNullDraw(GfxDeviceMetalBase& device, const void* context);
    static void IssueIndirectDraw(GfxDeviceMetalBase& device, const void* context);
    const PerEyeDraw* m_PerEyeDraw = nullptr;
    void CountDraw(GfxPrimitiveType topology, uint32_t elements, uint32_t instances, uint32_t vertices, bool firstOfBatch);

    std::shared_ptr<MTLBuffer> m_BoundBuffers[kStageCount][kBufferSlots];
    uint64_t m_BoundOffsets[kStageCount][kBufferSlots] = {};
    int32_t m_BuffersChanged[kStageCount][2];
    int32_t m_OffsetsChanged[kStageCount][2];
    const void* m_LastRenderPipeline = nullptr;
    dynamic_array<uint8_t> m_ParamsScratch{kMemGfxDevice};
    const void* m_LastComputePipeline = nullptr;
    MetalStateCaches* m_StateCaches = nullptr;
    bool m_BackfaceWinding = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    TextureID m_RandomWriteTextures[8];
    uint32_t m_RandomWriteBuffers[8] = {};
    int32_t m_RandomWriteMaxIndex = -1;
    // The wireframe overlay of tessellated draws, made on first use.
    const DeviceBlendState* m_OverlayBlend = nullptr;
    const DeviceDepthState* m_OverlayDepth = nullptr;
    // Owned by GfxDeviceMetal; read by the per-frame upkeep.
    MetalScratchBuffer* m_MainScratch = nullptr;
    MetalScratchBuffer* m_HeapScratch = nullptr;
};

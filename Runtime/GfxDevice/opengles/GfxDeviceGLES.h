#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include "Runtime/GfxDevice/ISinglePassStereoImpl.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GfxDeviceDefaults.h"
#include "Runtime/GfxDevice/opengles/GpuProgramDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/opengles/VertexDeclarationCacheGLES.h"

class FramebufferGLES;
class FrameTimingManager;
struct GLESTexture;
struct ShellSurfaceDescGLES;
struct RenderSurfaceGLES;
struct ComputeProgramGLES;
struct ComputeUniformGLES;
class TransformFeedbackSkinPoseBuffer;
struct SkinStreamGLES;
class GLESContextRegistry;

// GL context levels: 1 ES 2.0, 2 ES 3.0, 3 ES 3.1, 4 ES 3.1 with the extension pack, 5..12 desktop 3.2..4.5.
const char* GetGLESContextLevelName(int level);
// The level the device runs at (written by the device's Init).
int GetGLESContextLevel();

// The graphics device over OpenGL ES. It always runs on the thread that owns its GL context and is never
// behind the threaded client.
class GfxDeviceGLES : public GfxDeviceDefaults
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    bool Init(int level);
    int GetContextLevel() const { return m_Level; }
    // Makes a registered context current (kMainGLContextHandle: the shell's main one) and resets the state.
    void SetActiveContext(GLESContextHandle handle);
    // Without a window system the back buffer is a framebuffer object of the device's own, with a colour
    // and a depth-stencil renderbuffer; it becomes the current context's default target.
    bool CreateOffscreenBackBuffer(int width, int height);
    // The main display's engine surfaces, over the framebuffer they render into, become the back buffer;
    // the finished frames then go to the shell to present. Called again whenever the display rebuilds them.
    void AdoptShellBackBuffer(const RenderSurfaceBase& color, const RenderSurfaceBase& depth, GLuint framebuffer);

    ApiGLES& GetApi() { return m_Api; }
    DeviceStateGLES& GetState() { return m_StateGLES; }
    GLESContextRegistry* GetContexts() const { return m_Contexts.get(); }
    FramebufferGLES& GetFramebuffer();

    // Life cycle and plug-in hooks
    void InvalidateState() override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil) override;
    void SetInvertProjectionMatrix(bool) override {}

    // State objects
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void BlendBarrier();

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
    void UploadTexture2DArray(TextureID texture, const uint8_t* data, uint32_t sliceDataSize, int32_t width,
                              int32_t height, int32_t sliceCount, GraphicsFormat format, int32_t mipCount,
                              uint32_t uploadFlags) override;
    void UploadTextureCubeArray(TextureID texture, const uint8_t* data, uint32_t cubeDataSize, int32_t size,
                                int32_t cubeCount, GraphicsFormat format, int32_t mipCount,
                                uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, int32_t dimension) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void GenerateMips(RenderSurfaceBase* surface) override;
    void CopyTexture(TextureID source, TextureID destination) override;
    void CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip, TextureID destination,
                            int32_t destinationElement, int32_t destinationMip) override;
    void CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip, const GfxRectInt& sourceRect,
                           TextureID destination, int32_t destinationElement, int32_t destinationMip,
                           int32_t destinationX, int32_t destinationY) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    // The depth of the bound target into a depth texture surface of the same size.
    void ResolveDepthIntoTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface,
                               const GfxRectInt& rect) override;
    // The id's record with a GL name, made when missing; null for id 0 or an id out of range.
    GLESTexture* GetOrCreateTextureRecord(TextureID id, GLenum target);

    // Shader writes: barriers and random-write targets
    void SetRandomWriteTargetTexture(int32_t index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int32_t index, GfxBuffer* buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() override;
    void IssueBarrierNow(uint64_t stamp, int kind);
    void IssuePendingBarriers();
    bool BindImageTextureGLES(TextureID id, int unit, int level);
    // A compute buffer's hidden counter into its slot of the shared counter buffer; false when refused.
    bool BindHiddenCounter(GfxBuffer* buffer, int64_t byteOffset, int binding);
    const MemoryBarriersGLES& GetBarriers() const { return m_StateGLES.barriers; }

    // Compute
    void CreateComputeProgram(ComputeProgramHandle& outProgram, const char* name, const uint8_t* code,
                              uint32_t codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void DispatchComputeProgram(ComputeProgramHandle program, int32_t threadGroupsX, int32_t threadGroupsY,
                                int32_t threadGroupsZ) override;
    void DispatchComputeProgramIndirect(ComputeProgramHandle program, GfxBuffer* argumentsBuffer,
                                        uint32_t argumentsOffset) override;
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, int32_t* outBufferIDs) override;
    void DestroyComputeConstantBuffers(int32_t count, int32_t* bufferIDs) override;
    void SetComputeBufferData(GfxBuffer* buffer, uint32_t size, uint32_t offset, const void* data) override;
    void GetComputeBufferData(GfxBuffer* buffer, uint32_t size, uint32_t offset, void* destination) override;
    // Compute buffers only, copied at once: the request is done when the call returns. Texture
    // requests are refused as the base device refuses them.
    void SubmitAsyncReadback(GfxAsyncReadbackData* data, const GfxAsyncReadbackRequest& request,
                             int32_t requestNumber) override;
    // The uniform's data, size in bytes; false (with the message) when too little was given.
    bool SetComputeUniform(ComputeProgramHandle program, const ComputeUniformGLES& uniform, uint32_t size,
                           const void* data);
    void UpdateComputeConstantBuffer(int32_t bufferID, int binding, const void* data);
    // The compute shader layer's side: reflection into its kernel records, loose uniforms, constant
    // buffers and the bindings of one dispatch.
    void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel,
                                        ComputeShaderResources& resources) override;
    void PrepareComputeDispatch(ComputeProgramHandle program) override;
    void SetComputeValueParam(const ComputeShaderParam& parameter, const void* data, uint32_t size) override;
    void UpdateComputeConstantBuffers(int32_t count, const int32_t* bufferIDs, const uint8_t* data) override;
    void UpdateComputeResources(const ComputeShaderResources& resources) override;
    // Kernels name compute buffers by the id of their description; InitBuffer enters a compute buffer
    // under it and DeleteBuffer takes it out.
    GfxBuffer* GetComputeBufferForID(uint32_t id) const;
    void BindComputeTexture(TextureID texture, int unit, int samplerState);
    // A compute buffer as a shader storage buffer: a read marks its GL buffer used this frame and waits
    // for earlier shader writes; a write stamps it and marks the GL buffer written.
    void BindComputeBufferGLES(GfxBuffer* buffer, int binding, bool read, bool write);

    // Transform-feedback skinning. A pose buffer is made only when the capabilities allow this kind of
    // skinning and the context has transform feedback; null otherwise.
    GPUSkinPoseBuffer* CreateSkinPoseBuffer() override;
    void DeleteSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) override;
    // Waits for the matrices' job, writes them into the pose buffer and drops one reference to them.
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, GPUSkinBoneData* boneData) override;
    // The description's vertex buffer is stream 0 (position, then normal and tangent as the channel flags
    // give, as floats), its skin buffer stream 1 in the bone-weight layout of its bones per vertex.
    void SkinOnGPU(const GPUSkinningInfo& skinning) override;
    // The same with the streams and their layout spelled out.
    void SkinOnGPUGLES(const SkinStreamGLES* streams, int streamCount, TransformFeedbackSkinPoseBuffer& pose,
                       GfxBuffer* destination, uint32_t vertexCount, int bonesPerVertex,
                       const VertexChannelsInfo& layout, uint32_t flags, bool flush);

    // State
    void SetSRGBWrite(bool enable) override { m_StateGLES.sRGBWriteRequested = enable; }
    // No sRGB write control on this back end.
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(int32_t cullMode) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() override { return false; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetBackfaceMode(bool backface) override;
    void SetViewport(const GfxRectInt& rect) override;
    GfxRectInt GetViewport() override;
    void SetScissorRect(const GfxRectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override { return m_StateGLES.scissorEnabled; }
    GfxRectInt GetScissorRect() override;

    // Programs and constants
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet* properties) override;
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterData) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    bool IsShaderActive(ShaderType stage) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void UpdateConstantBuffer(int32_t bufferID, const void* data, uint32_t size) override;

    // Buffers and drawing
    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc) override;
    GfxBuffer* CreateScratchBuffer(GfxScratchMemory** outScratch, uint32_t size, int32_t kind, bool flag) override;
    void InitBuffer(GfxBuffer* buffer, const void* data) override;
    void UpdateBuffer(GfxBuffer* buffer, const void* data) override;
    void* BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, uint32_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override;
    void DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                     int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration) override;
    void DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount) override;
    void DrawIndexedNullGeometry(GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount,
                                 int32_t instanceCount, int32_t firstIndex) override;
    void DrawBuffersIndirect(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                             VertexDeclaration* declaration, GfxPrimitiveType topology, GfxBuffer* argumentsBuffer,
                             uint32_t argumentsOffset) override;
    void DrawNullGeometryIndirect(GfxPrimitiveType topology, GfxBuffer* argumentsBuffer,
                                  uint32_t argumentsOffset) override;
    void DrawIndexedNullGeometryIndirect(GfxPrimitiveType topology, GfxBuffer* indexBuffer, GfxBuffer* argumentsBuffer,
                                         uint32_t argumentsOffset) override;
    FrameTimingManager* GetFrameTimingManager() const { return m_FrameTiming.get(); }
    void BeforeDrawCall() override;
    // The per-range draw core; also what the stereo block calls once per eye.
    void DrawRanges(const StereoDrawArguments& draw, bool stereoInstanced);

    // What the stereo block asks of the device, in its interface's order after the viewport.
    // The flag only: the GL scissor test follows when a scissor rectangle is set.
    virtual void EnableStereoScissor(bool enable);
    virtual void SetStereoScissorRect(const GfxRectInt& rect);
    // Eye 0, 1, or 2 for both.
    virtual void BindStereoConstantBuffers(int32_t eye, bool perEyeOnly);
    // A cache record keyed by the id and size, first holding `size` bytes of `data`, kept for the slot.
    virtual void CreateStereoConstantBuffer(int32_t slot, uint32_t id, uint32_t size, const void* data);
    // A whole 1,088-byte image; a slot without a buffer takes nothing.
    virtual void UpdateStereoConstantBuffer(int32_t slot, const void* data);
    virtual void SetStereoConstantBufferMatrix(int32_t slot, int32_t byteOffset, const float* data);
    virtual void SetStereoConstantBufferVector(int32_t slot, int32_t byteOffset, const float* data);

    // Render targets and surfaces
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    int32_t GetActiveRenderTargetCount() override;
    uint32_t RenderSurfaceStructSize(bool color) override;
    void CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, GraphicsFormat format) override;
    void CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void SetRenderTargets(const GfxRenderTargetSetup& setup) override;
    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* destination) override;
    // Any format the CPU blitter converts to; others are refused.
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destinationX, int32_t destinationY) override;

    // Frames, lost device and thread ownership
    bool CanRenderThisFrame() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;

private:
    // What the GLSL programs ask of the device.
    class ProgramLink : public GpuProgramDeviceGLES
    {
    public:
        explicit ProgramLink(GfxDeviceGLES& device) : GpuProgramDeviceGLES(device.m_Api), m_Device(device) {}
        void OnProgramChanged() override { m_Device.m_StateGLES.transformDirty = true; }
        UniformBufferCacheGLES* GetUniformBuffers() override { return &m_Device.m_StateGLES.uniformBuffers; }
        void SetTextures(int32_t count, const GfxTextureBinding* bindings) override
        {
            m_Device.SetTextures(kShaderFragment, count, bindings);
        }
        // Draw programs read structured buffers too (the records of instanced mesh particles).
        void BindComputeBuffer(uint32_t handle, int32_t binding, int32_t, int32_t, bool, bool) override
        {
            if (binding < 0)
                return;
            if (GfxBuffer* buffer = m_Device.GetComputeBufferForID(handle))
                m_Device.BindComputeBufferGLES(buffer, binding, true, false);
        }

    private:
        GfxDeviceGLES& m_Device;
    };
    // The stereo block's view of the device.
    class StereoLink : public ISinglePassStereoImpl
    {
    public:
        explicit StereoLink(GfxDeviceGLES& device) : m_Device(device) {}
        void SetViewport(const GfxRectInt& rect) override;
        void OnScissorRectsChanged(const GfxRectInt& leftEye, const GfxRectInt& rightEye) override;
        void SetScissor(const GfxRectInt& rect) override;
        void SetActiveEye(int32_t eye, bool switched) override;
        void InitStereoConstants(int32_t set, const char* constantBufferName, const Vector4f* eyeScaleOffsets) override;
        void UploadStereoConstants(int32_t set, const void* image) override;
        void SetStereoConstantMatrix(int32_t set, int32_t byteOffset, const Matrix4x4f& matrix) override;
        void SetStereoConstantVector(int32_t set, int32_t byteOffset, const float vector[4]) override;
        void DrawStereo(const StereoDrawArguments& draw, bool instanced) override;

    private:
        GfxDeviceGLES& m_Device;
    };

    void ApplyFrontFace();
    // The state block at start-up: the fixed state objects, no random-write targets, the barrier
    // clock at 1 with nothing issued or owed.
    void InitDeviceStateGLES();
    void ResetStateObjects();
    void ApplyBlendState(const BlendStateObjectGLES* object);
    void RestoreWriteMasks(uint32_t clearFlags);
    bool UploadTextureGLES(GLESTexture& record, const uint8_t* data, uint32_t dataSize, int width, int height,
                           int depth, int elementCount, GraphicsFormat format, int mipCount);
    bool CheckCopyTextures(const GLESTexture* source, const GLESTexture* destination);
    void NoteTextureSampled(const GLESTexture& texture);
    void NoteTextureUpdated(const GLESTexture& texture);
    void BindRandomWriteTargets();
    bool HasCompute() const;
    void FlushSkinning();
    void BeforeIndirectDraw(GfxBuffer* argumentsBuffer);
    void BeginDispatch(ComputeProgramGLES& program, uint32_t extraConsumers);
    void SendBuiltinMatrices();
    void BindStreams(const StereoDrawArguments& draw, uint32_t firstVertex);
    void DestroyOffscreenBackBuffer();
    void InstallBackBufferRecords(GLESObjectPair framebuffer, const RenderSurfaceGLES& color,
                                  const RenderSurfaceGLES& depth);
    void InstallBackBuffer(GLESObjectPair framebuffer, GLuint colorBuffer, GLenum colorFormat, GLuint depthBuffer,
                           GLenum depthFormat, const ShellSurfaceDescGLES& desc);
    // False, with one warning, when nothing could be drawn for want of a program.
    bool HasActiveProgram();

    int m_Level = 0;
    std::unique_ptr<GLESContextRegistry> m_Contexts;
    ApiGLES m_Api;
    DeviceStateGLES m_StateGLES;
    VertexDeclarationCacheGLES m_VertexDeclarationCache;
    ProgramLink m_ProgramLink;
    StereoLink m_StereoLink;
    enum
    {
        kStereoConstantSets = 4
    };
    // Constant-buffer indices of the stereo sets; kNoStereoBuffer until the stereo block made one.
    static constexpr uint32_t kNoStereoBuffer = 0xFFFFFFFFu;
    uint32_t m_StereoBuffers[kStereoConstantSets] = {kNoStereoBuffer, kNoStereoBuffer, kNoStereoBuffer,
                                                     kNoStereoBuffer};
    bool HasStereoBuffer(int32_t set) const
    {
        return set >= 0 && set < kStereoConstantSets && m_StereoBuffers[set] != kNoStereoBuffer;
    }
    // The device's own back buffer when the shell has none to hand over.
    GLESObjectPair m_OffscreenFramebuffer;
    GLuint m_OffscreenColor = 0;
    GLuint m_OffscreenDepth = 0;
    bool m_PresentsShellSurface = false;
    int m_LastBaseVertex = -1;
    // What the last BindStreams pointed the attributes at, and the wrapper's attribute generation after it.
    struct BoundStreams
    {
        bool valid = false;
        uint32_t generation = 0;
        uint32_t channelMask = 0;
        uint32_t firstVertex = 0;
        int count = 0;
        uint32_t declarationSerial = 0;
        VertexStreamGLES streams[16] = {};
    } m_BoundStreams;
    uint32_t m_RandomWriteTextures[kRandomWriteTargetCount] = {};
    GfxBuffer* m_RandomWriteBuffers[kRandomWriteTargetCount] = {};
    int32_t m_RandomWriteMax = -1;
    // This back end measures no frame times of its own; the base manager answers.
    std::unique_ptr<FrameTimingManager> m_FrameTiming;
    // Set while an indirect draw runs its before-draw step.
    bool m_IndirectDraw = false;
    std::unordered_map<GfxBuffer*, uint64_t> m_BufferWriteStamps;
    std::unordered_map<GfxBuffer*, uint64_t> m_CounterStamps;
    GLuint m_CounterBuffer = 0;
    std::unordered_map<int32_t, GLuint> m_ComputeConstantBuffers;
    std::unordered_map<int32_t, uint32_t> m_ComputeConstantBufferSizes;
    // What each compute constant buffer holds on the GPU, so that unchanged ones are not uploaded again.
    std::unordered_map<int32_t, std::vector<uint8_t>> m_ComputeConstantBufferShadows;
    // The constant buffers of the last UpdateComputeConstantBuffers, in the order the bind points come.
    std::vector<int32_t> m_ComputeConstantBufferOrder;
    std::unordered_map<uint32_t, GfxBuffer*> m_ComputeBuffersByID;
    // The program loose uniforms go to (PrepareComputeDispatch).
    ComputeProgramGLES* m_PreparedCompute = nullptr;
    GfxBuffer* m_CounterOwners[kCounterSlotCount] = {};
    // The raster state asked for last, before the global bias and the forced cull mode are folded in.
    const RasterStateGLES* m_RequestedRasterState = nullptr;
    // Buffer writes without mapping go through a CPU copy of the written span until they end. The
    // copy stays with its buffer until the buffer goes: a dynamic buffer is written every frame.
    struct WriteStaging
    {
        std::vector<uint8_t> bytes;
        uint32_t offset = 0;
        bool open = false;
    };
    std::unordered_map<GfxBuffer*, WriteStaging> m_WriteStaging;
    // Reused for every property sheet applied over the active program.
    dynamic_array<uint8_t> m_ParamsScratch{kMemGfxDevice};
};

// Creates and initialises the device for renderer 8, 11 or 17; null when it cannot start.
GfxDevice* CreateGfxDeviceGLESBackend(GfxDeviceRenderer renderer);
// Makes the device factory create this back end for the OpenGL ES renderers.
void RegisterGfxDeviceGLES();

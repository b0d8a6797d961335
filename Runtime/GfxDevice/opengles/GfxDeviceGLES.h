#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include "Runtime/GfxDevice/ISinglePassStereoImpl.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESBase.h"
#include "Runtime/GfxDevice/opengles/GpuProgramDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/VertexDeclarationCacheGLES.h"

class FramebufferGLES;
class GLESContextRegistry;

// GL context levels: 1 ES 2.0, 2 ES 3.0, 3 ES 3.1, 4 ES 3.1 with the extension pack, 5..12 desktop 3.2..4.5.
const char* GetGLESContextLevelName(int level);
// The level the device runs at (written by the device's Init).
int GetGLESContextLevel();

// The graphics device over OpenGL ES. It always runs on the thread that owns its GL context and is never
// behind the threaded client.
class GfxDeviceGLES : public GfxDeviceGLESBase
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
    void BeforeDrawCall() override;
    // The per-range draw core; also what the stereo block calls once per eye.
    void DrawRanges(const StereoDrawArguments& draw, bool stereoInstanced);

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
    // RGBA32 images only so far; other formats are refused.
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
    void SendBuiltinMatrices();
    void BindStreams(const StereoDrawArguments& draw, uint32_t firstVertex);
    void DestroyOffscreenBackBuffer();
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
    int m_LastBaseVertex = -1;
    // Buffer writes without mapping go through a CPU copy until they end.
    struct WriteStaging
    {
        std::vector<uint8_t> bytes;
        uint32_t offset = 0;
    };
    std::unordered_map<GfxBuffer*, WriteStaging> m_WriteStaging;
    // Reused for every property sheet applied over the active program.
    dynamic_array<uint8_t> m_ParamsScratch{kMemGfxDevice};
};

// Creates and initialises the device for renderer 8, 11 or 17; null when it cannot start.
GfxDevice* CreateGfxDeviceGLESBackend(GfxDeviceRenderer renderer);
// Makes the device factory create this back end for the OpenGL ES renderers.
void RegisterGfxDeviceGLES();

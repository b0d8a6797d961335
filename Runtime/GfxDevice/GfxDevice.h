#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceState.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/ISinglePassStereoDevice.h"
#include "Runtime/GfxDevice/RenderPassLayout.h"
#include "Runtime/GfxDevice/SinglePassStereo.h"
#include "Runtime/GfxDevice/TransientGeometry.h"
#include "Runtime/GfxDevice/VertexDeclarationMRUCache.h"
#include "Runtime/Utilities/DynamicArray.h"

// Records of the calling subsystems that the operations only pass on.
struct ColorRGBAf;
struct GfxBlendState;
struct GfxDepthState;
struct GfxStencilState;
struct GfxRasterState;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;
struct GfxTextureBinding;
struct GfxConstantBufferBinding;
struct GfxSamplerSettings;
struct GfxBufferDesc;
struct GfxBufferRange;
struct GfxBatchedDraw;
struct GfxScratchMemory;
struct RenderTargetsDesc;
typedef RenderTargetsDesc GfxRenderTargetSetup;
struct GfxAsyncReadbackRequest;
struct RenderSurfaceBase;
struct RenderPassLayout;
typedef RenderPassLayout RenderPassSetup;
struct DynamicBatchMeshData;
struct GPUSkinningInfo;
struct GPUBlendShapeInfo;
struct GPUSkinBoneData;
struct ComputeShaderKernel;
struct ComputeShaderResources;
struct ComputeShaderParam;
struct AsyncUploadSettings;
struct AsyncUploadHandle;
class GfxAsyncReadbackData;
class GpuProgram;
class GpuProgramParameters;
class ShaderSubProgram;
class ShaderPropertySheet;
class GPUSkinPoseBuffer;
class ImageReference;
class Texture;
class ThreadSharedObject;
class DynamicVBO;
class ImmediateModeData;

namespace GfxDeviceAsyncCommand
{
class Arg;
class ArgScratch;
} // namespace GfxDeviceAsyncCommand

// One job of an asynchronous render command: its scratch and the command's shared argument.
typedef void (*GfxAsyncCommandFunction)(GfxDeviceAsyncCommand::ArgScratch* scratch,
                                        GfxDeviceAsyncCommand::Arg* argument);

// Makes the device's dynamic vertex buffer on first use (bound to that device, under its label).
typedef DynamicVBO* (*DynamicVBOFactory)(GfxDevice& device);

// The graphics device interface. Every rendering subsystem reaches the current device through
// GetGfxDevice and talks to it only through these operations; the real back ends, the threaded
// client and this base all implement the one list in GfxDeviceOperations.inc.
class GfxDevice
{
public:
    enum
    {
        kMaxColorRenderTargets = 8,
        kFramebufferFetchInputCount = 8,
        kVertexDeclarationCacheCount = 4,
    };

    explicit GfxDevice(MemLabelId label);
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

#define GFX_DEVICE_DECLARE_PURE = 0
#define GFX_DEVICE_DECLARE_EMPTY
#define GFX_DEVICE_DECLARE_BASE
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    virtual result name parameters GFX_DEVICE_DECLARE_##body;
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_DECLARE_PURE
#undef GFX_DEVICE_DECLARE_EMPTY
#undef GFX_DEVICE_DECLARE_BASE

    // Not virtual: the same on every device.
    MemLabelId GetMemoryLabel() const { return m_MemoryLabel; }
    // Lets the asynchronous upload manager work, on this device, until the command is done.
    void WaitForAsyncUpload(const AsyncUploadHandle& handle, const AsyncUploadSettings& settings);
    // Unique among the devices of the process, never 0. Caches of what a device made compare this, not
    // the device's address: a later device may be allocated where an earlier one was.
    uint64_t GetInstanceSerial() const { return m_InstanceSerial; }
    GfxDeviceRenderer GetRenderer() const { return m_Renderer; }
    // True for the threaded client (GfxDeviceClient), whatever its mode.
    bool IsThreadedClient() const { return m_IsThreadedClient; }
    // Bits of the client's frame-state word.
    enum
    {
        // The client runs every call on the calling thread (the non-threaded client mode).
        kClientFrameDirect = 1 << 0,
        // A display list is being recorded: calls go into the recording, not the frame.
        kClientFrameRecording = 1 << 1,
    };
    // 0 while the client's frames travel through its live stream to the render thread; always 0 on
    // other devices.
    uint32_t GetClientFrameState() const { return m_ClientFrameState; }
    int32_t GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }
    int32_t GetGlobalStencilRefBits() const { return m_State.globalStencilRefBits; }
    int32_t GetStereoActiveEye() const { return m_SinglePassStereo.GetActiveEyeMask(); }
    int32_t GetSinglePassStereo() const { return m_SinglePassStereo.GetMode(); }
    // The device's stereo block; a back end binds its stereo interface to it when it is created.
    SinglePassStereo& GetSinglePassStereoBlock() { return m_SinglePassStereo; }
    void BindSinglePassStereo(ISinglePassStereoImpl* impl);
    bool GetInvertProjectionMatrix() const { return m_State.invertProjection; }
    bool GetUserBackfaceMode() const { return m_State.userBackface; }
    int32_t GetForceCullMode() const { return m_State.forceCullMode; }
    bool IsStateDirty() const { return m_State.stateDirty; }
    void SetStateDirty(bool dirty) { m_State.stateDirty = dirty; }
    bool IsInsideFrame() const { return m_State.insideFrame; }
    // The mip level of the active render target's surfaces (0 for the back buffer).
    int32_t GetActiveMipLevel() const { return m_State.activeMipLevel; }
    void SetInsideFrame(bool inside) { m_State.insideFrame = inside; }
    // "_VuruzFBInput0" to "_VuruzFBInput7"; null past the end.
    const char* GetFramebufferFetchInputName(int32_t index) const;

    GfxJobsSyncPoint GetGfxJobsSyncPoint() const { return m_GfxJobsSyncPoint; }
    void SetGfxJobsSyncPoint(GfxJobsSyncPoint syncPoint) { m_GfxJobsSyncPoint = syncPoint; }

    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    GfxDeviceStats& GetFrameStatsForUpdate() { return m_Stats; }
    const GfxDeviceStats& GetSavedFrameStats() const { return m_SavedStats; }

    // Frame callbacks: appended in registration order, run by RunFrameCallbacks.
    void RegisterFrameCallback(GfxDeviceFrameCallback callback);
    void UnregisterFrameCallback(GfxDeviceFrameCallback callback);
    size_t GetFrameCallbackCount() const { return m_FrameCallbacks.size(); }

    // The declaration of a layout through the device's most-recently-used cache number kind (0 to 3);
    // a miss asks CreateVertexDeclaration.
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo& layout, int32_t kind);

    // The record behind the immediate-mode operations.
    ImmediateModeData& GetImmediateModeData() { return *m_ImmediateMode; }

    // The device's dynamic vertex buffer, made on first use by the factory the back end (or a test)
    // installed; null while none is installed.
    DynamicVBO* GetDynamicVBO();
    // The same without making it: null until the first GetDynamicVBO.
    DynamicVBO* GetDynamicVBOIfCreated() const { return m_DynamicVBO.load(std::memory_order_acquire); }
    void SetDynamicVBOFactory(DynamicVBOFactory factory) { m_DynamicVBOFactory = factory; }
    // Reserves count * stride bytes of the calling thread's dynamic buffer of that kind (1 vertices,
    // 2 indices), making or growing it through CreateScratchBuffer; the thread's record then names the
    // buffer and where the space starts. Lock-free: each thread has its own buffers.
    void ReserveDynamicBufferSpace(uint32_t kind, uint32_t count, uint32_t stride);

    // Graphics-jobs end of frame: acts when the phase is the device's sync point or
    // kGfxJobsSyncForce. EndGraphicsJobsNow does the same work unconditionally.
    void EndGraphicsJobsFrame(int32_t phase);
    void EndGraphicsJobsNow();
    GfxCPUFence GetLastFrameEndFence() const { return m_LastFrameEndFence; }

    // Geometry jobs: like ScheduleDynamicVBOGeometryJobs, but each job writes temporary memory
    // (16-aligned) that is uploaded into the request's buffers when its entry is completed.
    void ScheduleTempMemoryGeometryJobs(GeometryJobFunction jobFunction, GeometryJobRequest* requests,
                                        int32_t count);
    // What ScheduleGeometryJobs hands out when it is given no buffers (ReserveTransientGeometry sizes
    // it, DrawGeometryJobBuffers draws from it). The threaded client draws the real device's.
    TransientGeometry& GetTransientGeometry() { return m_TransientGeometry; }

    // Shared buffers
    // Bytes per vertex of a default vertex buffer: 28 for kind 1, 16 otherwise.
    static uint32_t GetDefaultVertexBufferStride(int32_t kind) { return kind == 1 ? 28u : 16u; }
    // Both default vertex buffers with one vertex each.
    void CreateDefaultVertexBuffers();
    // Six indices per quad (v, v+1, v+2, v, v+2, v+3 with v = 4q): the 16-bit buffer up to
    // kMaxQuads16 quads, a 32-bit one above that when the device has 32-bit indices, else null.
    enum
    {
        kMaxQuads16 = 16384,
    };
    GfxBuffer* GetQuadIndexBuffer(uint32_t quadCount);
    uint32_t GetQuadIndexBuffer32QuadCount() const { return m_QuadIndexCount32; }
    // The procedural draws' side of the device: the shared quad buffer, an indexed draw with no vertex
    // input (the quad emulation) and a draw whose arguments a GPU buffer holds.
    GfxBuffer* GetProceduralQuadIndexBuffer(uint32_t quadCount);
    void DrawProceduralIndexed(GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount,
                               int32_t instanceCount, int32_t baseVertex);
    void DrawProceduralFromBuffer(GfxPrimitiveType topology, GfxBuffer* argumentsBuffer, uint32_t argumentsOffset);
    // Deletes the default vertex buffers and the quad index buffers (the back ends call it while
    // they can still delete buffers).
    void DeleteSharedBuffers();

    // Render surfaces and render passes
    // A copy of src (same kind) under a new texture identifier, registered for scaling like src.
    RenderSurfaceBase* CloneRenderSurface(TextureID textureID, const RenderSurfaceBase& src);
    // -1 outside a render pass.
    int32_t GetCurrentSubPassIndex() const { return m_CurrentSubPass; }
    const RenderPassLayout& GetRenderPassLayout() const { return m_RenderPassLayout; }

    // Base state, matrices and resource identifiers
    // Flag bits of CalculateDeviceProjectionMatrix.
    enum
    {
        kProjectionOpenGLDepthRange = 1 << 0,
        kProjectionInvertY = 1 << 1,
    };
    // Bits of GetMatrixChangeBits; the back end's pre-draw step reads and clears them.
    enum
    {
        kViewMatrixChanged = 1 << 0,
        kProjectionMatrixChanged = 1 << 1,
    };
    // Set by the camera while it renders both eyes in one pass; the view and projection setters
    // then also store the matrices for both eyes.
    void SetSinglePassStereoActive(bool active) { m_SinglePassStereoActive = active; }
    bool IsSinglePassStereoActive() const { return m_SinglePassStereoActive; }
    // Whether an eye of the mask draws in this pass: always, except side-by-side stereo, which draws
    // the left eye (bit 1) and the right eye (bit 2) in separate passes; flipped swaps the two.
    bool IsStereoEyeEnabled(uint32_t eyeMask, bool isRightPass, bool flipped) const
    {
        if (GetSinglePassStereo() != kSinglePassStereoSideBySide)
            return true;
        const uint32_t eyeBit = (isRightPass != flipped) ? 2u : 1u;
        return (eyeMask & eyeBit) != 0;
    }
    uint32_t GetMatrixChangeBits() const { return m_MatrixChangeBits; }
    void ClearMatrixChangeBits() { m_MatrixChangeBits = 0; }
    const DeviceBuiltinValues& GetBuiltinValues() const { return m_State.builtins; }
    DeviceBuiltinValues& GetBuiltinValuesForUpdate() { return m_State.builtins; }
    // A texture identifier that the device frees itself when it is destroyed.
    TextureID CreateTrackedTextureID();
    size_t GetTrackedTextureIDCount() const { return m_TrackedTextureIDs.size(); }
    // The live-buffer list behind GfxThreadableDevice::RegisterBuffer and UnregisterBuffer: a
    // registered buffer goes first (moving it when it is already in), an unregistered one out.
    void RegisterLiveBuffer(GfxBuffer* buffer);
    void UnregisterLiveBuffer(GfxBuffer* buffer);
    // The registered buffers, most recently registered first; null after the last.
    GfxBuffer* GetFirstLiveBuffer() const;
    GfxBuffer* GetNextLiveBuffer(const GfxBuffer* buffer) const;

protected:
    void SetRenderer(GfxDeviceRenderer renderer) { m_Renderer = renderer; }
    // Adjusts a projection through the real device (this one when there is none) with this device's
    // depth range and invert flag.
    void AdjustProjectionForDevice(Matrix4x4f& projection);

    MemLabelId m_MemoryLabel;
    uint64_t m_InstanceSerial;
    GfxDeviceState m_State;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    GfxDeviceRenderer m_Renderer;
    int32_t m_MaxBufferedFrames;
    GfxJobsSyncPoint m_GfxJobsSyncPoint;
    uint64_t m_CapsValue;
    bool m_IsThreadedClient = false;
    uint32_t m_ClientFrameState = 0;
    RenderSurfaceBase* m_BackBufferColor;
    RenderSurfaceBase* m_BackBufferDepth;
    std::atomic<DynamicVBO*> m_DynamicVBO;
    DynamicVBOFactory m_DynamicVBOFactory;
    GfxCPUFence m_LastFrameEndFence;
    dynamic_array<GfxDeviceFrameCallback> m_FrameCallbacks;
    ImmediateModeData* m_ImmediateMode;
    TransientGeometry m_TransientGeometry;
    VertexDeclarationMRUCache m_VertexDeclarationCaches[kVertexDeclarationCacheCount];
    // The open dynamic batch: a chunk of the dynamic vertex buffer filled mesh by mesh.
    struct DynamicBatchState
    {
        bool active = false;
        uint32_t channelMask = 0;
        uint32_t stride = 0;
        uint32_t maxVertices = 0;
        uint32_t maxIndices = 0;
        uint32_t indicesWritten = 0;
        uint32_t meshCount = 0;
        uint32_t verticesWritten = 0;
        GfxPrimitiveType topology = kPrimitiveTriangles;
        uint8_t* vertexWrite = nullptr;
        uint16_t* indexWrite = nullptr;
        // Of the first mesh; later meshes must pack the same way.
        VertexChannelsInfo layout = {};
        bool hasLayout = false;
    };
    DynamicBatchState m_DynamicBatch;
    GfxBuffer* m_DefaultVertexBuffers[2] = {};
    uint32_t m_DefaultVertexCounts[2] = {};
    GfxBuffer* m_QuadIndexBuffer16 = nullptr;
    GfxBuffer* m_QuadIndexBuffer32 = nullptr;
    uint32_t m_QuadIndexCount32 = 0;

    // Render surfaces and render passes
    // The load and store actions the base emulation computed for one subpass.
    struct SubPassActions
    {
        dynamic_array<int32_t> colorLoad{kMemDynamicArray};
        dynamic_array<int32_t> colorStore{kMemDynamicArray};
        int32_t depthLoad = 0;
        int32_t depthStore = 0;
    };
    // The size of the back end's record of a kind, never smaller than the common head.
    size_t RenderSurfaceRecordSize(bool color);
    int32_t m_CurrentSubPass = -1;
    RenderPassLayout m_RenderPassLayout;
    std::vector<SubPassActions> m_SubPassActions;
    friend void ValidateRenderTargetSetup(GfxDevice& device, const RenderTargetsDesc& setup);
    friend void BeginRenderPass(GfxDevice& device, const RenderPassLayout& setup);
    friend void NextSubPass(GfxDevice& device);
    friend void EndRenderPass(GfxDevice& device);

    // Base state, matrices and resource identifiers
    void InitializeLiveBuffers();
    // Frees the tracked texture identifiers and detaches the buffers still in the live list.
    void ReleaseResourceIDs();
    uint32_t m_MatrixChangeBits = 0;
    bool m_SinglePassStereoActive = false;
    dynamic_array<uint32_t> m_TrackedTextureIDs{kMemDynamicArray};
    // Head of the circular list of live buffers; allocated with the device.
    GfxBufferLink* m_LiveBuffers = nullptr;

private:
    // What the stereo block asks of the device that owns it.
    class StereoDeviceLink : public ISinglePassStereoDevice
    {
    public:
        explicit StereoDeviceLink(GfxDevice& device) : m_Device(device) {}
        void CalculateStereoDeviceProjection(Matrix4x4f& projection) override;
        void LinkStereoConstantBuffers(const char* leftName, const char* rightName, const char* combinedName,
                                       int32_t size) override;
        void WriteNamedConstantBuffer(const char* name, const void* data, size_t size) override;
        GfxRectInt GetStereoBaseViewport() override;
        int32_t GetStereoRendererType() override;
        void MarkStereoStateDirty() override;
        bool IsScissorEnabled() override;
        bool IsStereoClaimedByPlugin() override;

    private:
        GfxDevice& m_Device;
    };

    StereoDeviceLink m_StereoDeviceLink;
    SinglePassStereo m_SinglePassStereo;
};

// The 16-bit indices of quadCount quads as the quad index buffers hold them: quad q as 4q, 4q+1,
// 4q+2, 4q, 4q+2, 4q+3.
void WriteQuadIndices16(uint16_t* out, uint32_t quadCount);

// The current device (the client when rendering is threaded, else the real device). Must not be
// called before InitializeGfxDevice made one.
GfxDevice& GetGfxDevice();
// The same pointer without the check; null before a device exists.
GfxDevice* GetUncheckedGfxDevice();
void SetGfxDevice(GfxDevice* device);
bool IsGfxDevice();
// The real back-end device, never the client; null before one exists.
GfxDevice& GetRealGfxDevice();
GfxDevice* GetUncheckedRealGfxDevice();
void SetRealGfxDevice(GfxDevice* device);
// Destroys the real device (allocated under "GfxDevice") and clears it.
void DestroyRealGfxDevice();
// The thread that drives the real device; recording it tells the real device (SetDeviceThread).
void SetRealGfxDeviceThreadOwnership(GfxThreadID thread);
bool IsRealGfxDeviceThread();
// Destroys the current device (and the real one behind a client) and clears both. Around it, when
// there was a device: first the buffers waiting for an end of frame go (the shutdown hook, then the
// dynamic vertex buffer's, then every dynamic and transient buffer), while the device can still delete them; after it the capability record's
// device names are emptied, then the caches of what the device made go, in this order: the
// capability-table cache, the texture-identifier map, the renderer globals and the render-pass
// surface queue.
void DestroyGfxDevice();

// What DestroyGfxDevice asks of the layers above the device that keep device data; each layer fills
// its entry at start-up, and a null entry is skipped.
struct GfxDeviceShutdownHooks
{
    // Deletes the GPU buffers queued for release at an end of frame.
    void (*releasePendingBuffers)();
    // The shaders' cache of per-capability tables.
    void (*clearCapabilityTableCache)();
    // The renderer-side global object that graphics start-up made (GfxDeviceStartupHooks).
    void (*destroyRendererGlobals)();
    // The render loops' queue of deferred surface work.
    void (*destroyRenderPassSurfaceQueue)();
};
GfxDeviceShutdownHooks& GetGfxDeviceShutdownHooks();

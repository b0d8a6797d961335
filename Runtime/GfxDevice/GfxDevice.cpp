/*
 * Supplies the behaviour that graphics back ends inherit, and holds the process-wide pointers to
 * the active and the real device. Operations are either generated here as do-nothing bodies from
 * the operation list or written out, often by forwarding to helper objects the device owns or by
 * combining smaller steps that a back end fills in. State setters record values in m_State and
 * mark it dirty. At the end of a frame, geometry jobs finish first, then buffer releases, frame
 * callbacks and a new fence follow. Shutdown runs its cleanup while the device still exists and
 * clears caches that name its objects once it is gone.
 */
#include "Runtime/GfxDevice/GfxDevice.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/TransientGfxBuffers.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/GfxDevice/GfxDeviceCallbacks.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/GfxDevice/GPUSkinningCompute.h"
#include "Runtime/GfxDevice/GeometryJobTable.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/GfxDevice/RenderBufferScaleManager.h"
#include "Runtime/GfxDevice/RenderingExtPluginList.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// The position in the array is the input index, so input 2 is "_VuruzFBInput2" and the order must
// not change.
const char* const kFramebufferFetchInputNames[GfxDevice::kFramebufferFetchInputCount] = {
    "_VuruzFBInput0", "_VuruzFBInput1", "_VuruzFBInput2", "_VuruzFBInput3",
    "_VuruzFBInput4", "_VuruzFBInput5", "_VuruzFBInput6", "_VuruzFBInput7",
};

// The client, the render thread and the back ends are built against this one order: two destructor
// slots and the listed operations make the 279 slots of the interface.
constexpr int kListedOperationCount = 0
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments) +1
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
    ;
// Each list entry expands to +1, so the sum counts the operations: 2 + 277 = 279. Adding or
// removing an operation stops the build here until the number is changed too.
static_assert(2 + kListedOperationCount == 279, "the device interface has 279 slots");

// Starts at 1 because a bufferID of 0 means that a buffer has none. The counter belongs to the
// process, so two devices don't hand out the same id.
std::atomic<int32_t> s_NextBufferID{1};
std::atomic<uint64_t> s_NextDeviceInstanceSerial{1};

uint64_t NextDeviceInstanceSerial()
{
    // Relaxed order is enough: callers need distinct numbers, not an ordering with other memory.
    return s_NextDeviceInstanceSerial.fetch_add(1, std::memory_order_relaxed);
}

// Only the creation of a device's dynamic vertex buffer is locked; reads are one atomic load.
Mutex& GetDynamicVBOCreationMutex()
{
    // A function-local static is built on first use, and the language makes that safe when several
    // threads arrive together.
    static Mutex mutex;
    return mutex;
}

GfxDevice* s_GfxDevice = nullptr;
GfxDevice* s_RealGfxDevice = nullptr;
GfxDeviceShutdownHooks s_ShutdownHooks = {};
GfxThreadID s_RealGfxDeviceThread;
bool s_HasRealGfxDeviceThread = false;

// Value-initialisation gives the generated bodies a null pointer, zero or false to return, or a
// default-constructed object for class types.
template <typename T> T DefaultResult()
{
    return T();
}
template <> void DefaultResult<void>() {}
} // namespace

// Each device takes a new instance serial, so a later device can be told from an earlier one even
// when it is allocated at the same address.
GfxDevice::GfxDevice(MemLabelId label)
    : m_MemoryLabel(label), m_InstanceSerial(NextDeviceInstanceSerial()), m_Renderer(kGfxRendererNone),
      m_MaxBufferedFrames(1), m_GfxJobsSyncPoint(kGfxJobsSyncEndOfFrame), m_CapsValue(0), m_BackBufferColor(nullptr),
      m_BackBufferDepth(nullptr), m_DynamicVBO(nullptr), m_DynamicVBOFactory(nullptr), m_LastFrameEndFence(0),
      m_FrameCallbacks(label), m_ImmediateMode(nullptr), m_TransientGeometry(label), m_StereoDeviceLink(*this)
{
    // The record only keeps the reference; it calls the device when vertices are drawn.
    m_ImmediateMode = VZ_NEW(ImmediateModeData, label)(*this);
    m_Stats.ResetFrame();
    m_SavedStats.ResetFrame();
    InitializeLiveBuffers();
}

GfxDevice::~GfxDevice()
{
    ReleaseResourceIDs();
    // Virtual calls no longer reach the derived device here, so its records are freed directly.
    FreeWithLabel(m_BackBufferColor, kMemGfxDevice);
    // The label has to match the one AllocRenderSurface allocates these records with.
    FreeWithLabel(m_BackBufferDepth, kMemGfxDevice);
    // The exchange leaves null behind, so the member no longer points at the buffer while it is
    // being deleted.
    DynamicVBO* vbo = m_DynamicVBO.exchange(nullptr);
    VZ_DELETE(vbo, m_MemoryLabel);
    VZ_DELETE(m_ImmediateMode, m_MemoryLabel);
}

// The operations whose base does nothing. Their parameters are named for the implementers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GFX_DEVICE_BODY_PURE(result, name, parameters)
// PURE operations get no body and BASE ones are written by hand below, so both expand to nothing.
// EMPTY alone generates a definition.
#define GFX_DEVICE_BODY_BASE(result, name, parameters)
#define GFX_DEVICE_BODY_EMPTY(result, name, parameters)                                                                \
    result GfxDevice::name parameters                                                                                  \
    {                                                                                                                  \
        return DefaultResult<result>();                                                                                \
    }
// The first word of a list entry is pasted onto GFX_DEVICE_BODY_ and so picks one of the three
// macros above. An entry marked BASE without a handwritten body therefore shows up as an undefined
// symbol when linking.
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_BODY_##body(result, name, parameters)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_BODY_PURE
#undef GFX_DEVICE_BODY_BASE
#undef GFX_DEVICE_BODY_EMPTY
#pragma GCC diagnostic pop

// Returns null for an index outside the table. The strings are literals, so the caller neither
// frees them nor has to copy them.
const char* GfxDevice::GetFramebufferFetchInputName(int32_t index) const
{
    if (index < 0 || index >= kFramebufferFetchInputCount)
        return nullptr;
    return kFramebufferFetchInputNames[index];
}

// Life cycle and plug-in hooks

void GfxDevice::InvalidateState()
{
    // Nothing recorded about winding and culling before outside code rendered can be relied on
    // afterwards, so the tracked values are reset and the state is marked dirty.
    m_State.userBackface = false;
    m_State.forceCullMode = -1;
    m_State.stateDirty = true;
    m_ImmediateMode->ResetCurrentVertex();
}

void GfxDevice::BeforePluginRender()
{
    InvalidateState();
}

void GfxDevice::AfterPluginRender()
{
    InvalidateState();
}

void GfxDevice::SetCapsValue(uint64_t value)
{
    // This goes into the process-wide capabilities record, not into the device, so it is visible
    // to whoever reads the capabilities.
    GetGraphicsCapsForUpdate().externalValue = value;
}

void GfxDevice::SetMaxBufferedFrames(int32_t frameCount)
{
    m_MaxBufferedFrames = frameCount;
}

int32_t GfxDevice::GetParallelRenderJobCount()
{
    return 1;
}

int32_t GfxDevice::GetMinItemsPerRenderJob()
{
    return 128;
}

// State objects, matrices and viewport

void GfxDevice::SetGlobalStencilRefBits(int32_t bits)
{
    m_State.globalStencilRefBits = bits;
}

// Sets the matrix together with the winding that suits it, so the two can't get out of step. Type
// 6 (binary 110) contains bit value 4 and flips the winding, type 3 (binary 011) does not.
void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType)
{
    SetWorldMatrix(matrix);
    // Bit value 4 marks a mirroring transform, which flips the winding.
    SetBackfaceMode((transformType & 4) != 0);
}

void GfxDevice::UpdateStereoViewProjectionMatrix(int32_t eye)
{
    // Stereo state lives in m_SinglePassStereo. The stereo methods here pass their arguments on to
    // it, and it reaches back to the device through m_StereoDeviceLink.
    m_SinglePassStereo.UpdateStereoViewProjectionMatrix(eye);
}

void GfxDevice::SetStereoMatrix(int32_t eye, int32_t matrixKind, const Matrix4x4f& matrix)
{
    m_SinglePassStereo.SetStereoMatrix(eye, matrixKind, matrix);
}

void GfxDevice::GetStereoMatrix(int32_t eye, int32_t matrixKind, Matrix4x4f& outMatrix)
{
    m_SinglePassStereo.GetStereoMatrix(eye, matrixKind, outMatrix);
}

void GfxDevice::SetStereoViewport(int32_t eye, const GfxRectInt& rect, bool flag)
{
    m_SinglePassStereo.SetStereoViewport(eye, rect, flag);
}

void GfxDevice::SetStereoScissorRects(const GfxRectInt& leftEye, const GfxRectInt& rightEye)
{
    m_SinglePassStereo.SetStereoScissorRects(leftEye, rightEye);
}

void GfxDevice::SetStereoActiveEye(int32_t eyeMask)
{
    m_SinglePassStereo.SetStereoActiveEye(eyeMask);
    // Set here directly instead of relying on the stereo block, which needs BindSinglePassStereo
    // before it can mark this device.
    m_State.stateDirty = true;
}

void GfxDevice::SaveStereoMatrices()
{
    m_SinglePassStereo.SaveStereoMatrices();
}

void GfxDevice::RestoreStereoMatrices()
{
    m_SinglePassStereo.RestoreStereoMatrices();
}

GfxRectInt GfxDevice::GetStereoBaseViewport()
{
    return GetViewport();
}

// Textures, shaders and constant buffers

void GfxDevice::SetShaderPropertiesShared(const ShaderPropertySheet& properties)
{
    SetShaderPropertiesCopied(properties);
}

GpuProgram* GfxDevice::CreateGpuProgram(int32_t, const char*, GpuProgramParameters*)
{
    // The program kinds belong to the back ends and the shaders subsystem; none is known here.
    ErrorString("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled "
                "shader asset from an old Vuruz version.");
    return nullptr;
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    delete program;
}

// Allocates one 16-byte-aligned block per size for jobs to fill. UploadInstanceBufferData frees
// the blocks under the same label, so the two calls belong together and need the same count. The
// buffer ids play no part here.
void GfxDevice::AllocateInstanceBufferData(void** outBlocks, const int32_t*, const uint32_t* sizes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        outBlocks[i] = MallocWithLabel(sizes[i], kMemTempAlloc, 16, __FILE__, __LINE__);
}

void GfxDevice::UploadInstanceBufferData(JobFence& fence, void* const* blocks, const int32_t* bufferIDs,
                                         const uint32_t* sizes, int32_t count)
{
    // The jobs that fill the blocks must be done before the data goes up.
    SyncFence(fence);
    for (int32_t i = 0; i < count; ++i)
    {
        UpdateConstantBuffer(bufferIDs[i], blocks[i], sizes[i]);
        // The upload has to come before this. Once the loop ends, the caller's pointers no longer
        // refer to valid memory.
        FreeWithLabel(blocks[i], kMemTempAlloc);
    }
}

// Buffers and drawing

GfxBuffer* GfxDevice::CreateScratchBuffer(GfxScratchMemory** outScratch, uint32_t size, int32_t kind, bool)
{
    // Without scratch memory the buffer is a plain one of the asked size.
    if (outScratch != nullptr)
        *outScratch = nullptr;
    GfxBufferDesc desc;
    desc.size = size;
    // The kind is taken as target bits, so 1 makes a vertex buffer and 2 an index buffer.
    desc.target = uint32_t(kind);
    return CreateBuffer(desc);
}

void* GfxDevice::MapScratchBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    // Opens a write over the whole buffer, using the size it was created with. The write is still
    // open on return, and ending it is left to the caller.
    return BeginBufferWrite(buffer, 0, buffer->GetDesc().size);
}

// Opens a single write over the bytes from first up to, but not including, last and copies each
// range into it. Range offsets count from the start of both the buffer and the data, while the
// mapped pointer starts at first. With first 64 and last 256, a range at offset 128 is read from
// data + 128 and written to mapped + 64.
void GfxDevice::UpdateBufferRanges(GfxBuffer* buffer, const void* data, const GfxBufferRange* ranges,
                                   int32_t rangeCount, uint32_t first, uint32_t last)
{
    if (buffer == nullptr || data == nullptr || last <= first)
        return;
    uint8_t* mapped = static_cast<uint8_t*>(BeginBufferWrite(buffer, first, last - first));
    if (mapped == nullptr)
        return;
    const uint8_t* source = static_cast<const uint8_t*>(data);
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        // The size is compared with what is left of the span instead of adding it to the offset,
        // because an unsigned sum could wrap and pass. With last 256 and offset 200, a range of up
        // to 56 bytes is accepted.
        const GfxBufferRange& range = ranges[i];
        // Only the mapped span may be written; a range reaching outside it would corrupt memory.
        if (range.offset < first || range.offset > last || range.size > last - range.offset)
            continue;
        std::memcpy(mapped + (range.offset - first), source + range.offset, range.size);
    }
    EndBufferWrite(buffer, last - first);
}

void GfxDevice::ReserveTransientGeometry(int32_t kind, uint32_t count, uint32_t stride)
{
    m_TransientGeometry.Reserve(kind, count, stride);
}

void GfxDevice::DrawGeometryJobBuffers(GeometryJobFence& fence, const GeometryJobDraw& draw)
{
    // Jobs scheduled without buffers wrote the transient geometry.
    if (IsTransientGeometryJob(fence))
    {
        m_TransientGeometry.Draw(*this, fence, draw);
        return;
    }
    // The job's writes have to be finished before the draw below reads the buffers.
    EndGeometryJob(fence);
    VertexStreamSource stream;
    stream.buffer = draw.vertexBuffer;
    stream.stride = draw.stride;
    // Without a vertex buffer the stream count is 0, so the stream filled in above is not looked
    // at.
    DrawBuffers(draw.indexBuffer, draw.topology, &stream, draw.vertexBuffer != nullptr ? 1 : 0, draw.ranges,
                draw.rangeCount, draw.declaration);
}

void GfxDevice::IncrementSetPassCount()
{
    ++m_Stats.draws.setPassCalls;
}

void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release();
}

void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release();
}

void GfxDevice::ReleaseAsyncCommandHeader(ThreadSharedObject* header)
{
    if (header != nullptr)
        header->Release();
}

// Every device runs the jobs here, in order, on the calling thread; the threaded client runs this
// body on itself, so the jobs' device calls become its commands.
void GfxDevice::ExecuteAsync(int32_t count, GfxAsyncCommandFunction function,
                             GfxDeviceAsyncCommand::ArgScratch** scratches, GfxDeviceAsyncCommand::Arg* argument,
                             const JobFence& fence)
{
    // The fence may be shared by later work of the caller: wait without clearing it.
    SyncFenceNoClear(fence);
    for (int32_t i = 0; i < count; ++i)
    {
        GfxDeviceAsyncCommand::ArgScratch* scratch = scratches[i];
        // The job function receives no device argument, so its scratch has to carry the device
        // before the call. EndJob comes last, and the scratch is not touched after it.
        scratch->device = this;
        function(scratch, argument);
        scratch->EndJob();
    }
}

GPUSkinPoseBuffer* GfxDevice::CreateAndInitSkinPoseBuffer()
{
    GPUSkinPoseBuffer* poseBuffer = CreateSkinPoseBuffer();
    InitSkinPoseBuffer(poseBuffer);
    return poseBuffer;
}

void GfxDevice::SkinOnGPUWithCompute(const GPUSkinningInfo& skinning)
{
    SkinOnGPUCompute(skinning);
}

void GfxDevice::ApplyBlendShapesWithCompute(const GPUBlendShapeInfo& blendShape, float weight)
{
    ApplyBlendShapeCompute(blendShape, weight);
}

// One reference to boneData is used up by this call. A caller that still needs the record
// afterwards must hold another reference, since the last one to go frees it.
void GfxDevice::UploadSkinBoneMatrices(GfxBuffer* computeBuffer, GPUSkinBoneData* boneData)
{
    UpdateSkinBonesBuffer(*this, computeBuffer, boneData);
}

// Render surfaces

RenderSurfaceBase* GfxDevice::CreateRenderColorSurface(TextureID textureID, int32_t width, int32_t height,
                                                       int32_t samples, int32_t depth, int32_t dimension,
                                                       GraphicsFormat format, uint32_t createFlags)
{
    RenderSurfaceBase* surface = AllocRenderSurface(true);
    if (surface == nullptr)
        return nullptr;
    // The common fields are filled in first, so the platform step below already finds the size,
    // sample count and flags in the record.
    InitRenderSurfaceHead(*surface, textureID, width, height, samples, depth, dimension, createFlags);
    // The back end marks kSurfaceCreateFailed when it cannot make the native surface.
    CreateColorRenderSurfacePlatform(surface, format);
    if (IsRenderSurfaceScalable(*surface))
        GetRenderBufferScaleManager().RegisterSurface(surface);
    // Render textures start without contents worth loading.
    surface->loadAction = kSurfaceLoadDontCare;
    // A non-null result only says that a record was allocated. Failure to make the native surface
    // is reported through the mark in the record, not through the pointer.
    return surface;
}

RenderSurfaceBase* GfxDevice::CreateRenderDepthSurface(TextureID textureID, int32_t width, int32_t height,
                                                       int32_t samples, int32_t dimension, int32_t depthFormat,
                                                       uint32_t createFlags)
{
    RenderSurfaceBase* surface = AllocRenderSurface(false);
    if (surface == nullptr)
        return nullptr;
    // Follows the same steps as a colour surface. A depth surface has no depth parameter, so 1 is
    // passed in its place.
    InitRenderSurfaceHead(*surface, textureID, width, height, samples, 1, dimension, createFlags);
    CreateDepthRenderSurfacePlatform(surface, depthFormat);
    if (IsRenderSurfaceScalable(*surface))
        GetRenderBufferScaleManager().RegisterSurface(surface);
    surface->loadAction = kSurfaceLoadDontCare;
    return surface;
}

// Takes a surface apart in the reverse order of its creation: the scale manager forgets it, then
// the native surface goes, then the record that describes it. Jobs are ended on the active device,
// which may be a client and not this object.
void GfxDevice::DestroyRenderSurface(RenderSurfaceBase* surface)
{
    // Back-buffer records belong to the device (and to the shell's display surfaces).
    if (surface == nullptr || surface->backBuffer)
        return;
    // Geometry jobs of this frame may still draw into the surface.
    if (IsGfxDevice())
        GetGfxDevice().EndGeometryJobFrame();
    if (IsRenderSurfaceScalable(*surface))
        GetRenderBufferScaleManager().UnregisterSurface(surface, true);
    DestroyRenderSurfacePlatform(surface);
    DeallocRenderSurface(surface);
}

// The count is clamped to 0 to kMaxColorRenderTargets, so an array of that many places is large
// enough. Places beyond the returned count are left as they were, and outDepthSurface may be null.
int32_t GfxDevice::GetActiveRenderSurfaces(RenderSurfaceBase** outColorSurfaces, RenderSurfaceBase** outDepthSurface)
{
    int32_t count = GetActiveRenderTargetCount();
    if (count < 0)
        count = 0;
    if (count > kMaxColorRenderTargets)
        count = kMaxColorRenderTargets;
    for (int32_t i = 0; i < count; ++i)
        outColorSurfaces[i] = GetActiveRenderColorSurface(i);
    if (outDepthSurface != nullptr)
        *outDepthSurface = GetActiveRenderDepthSurface();
    return count;
}

int32_t GfxDevice::GetActiveRenderSurfaceWidth()
{
    // Colour slot 0 stands for the whole set of targets here, and the size is 0 when nothing is
    // bound to it.
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->width : 0;
}

int32_t GfxDevice::GetActiveRenderSurfaceHeight()
{
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->height : 0;
}

bool GfxDevice::IsRenderingToBackBuffer()
{
    // The answer depends on colour slot 0 alone, so with no colour surface there it is false
    // whatever the depth surface is.
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr && surface->backBuffer;
}

RenderSurfaceBase* GfxDevice::GetBackBufferColorSurface()
{
    return m_BackBufferColor;
}

RenderSurfaceBase* GfxDevice::GetBackBufferDepthSurface()
{
    return m_BackBufferDepth;
}

// Copies the given records into ones the device owns, so the caller's pointers are not kept. A
// null argument leaves that back buffer as it was. The device's records are allocated once and
// then reused, which keeps pointers from GetBackBufferColorSurface and GetBackBufferDepthSurface
// valid across calls.
void GfxDevice::SetBackBufferColorDepthSurface(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface)
{
    if (colorSurface != nullptr)
    {
        if (m_BackBufferColor == nullptr)
            m_BackBufferColor = AllocRenderSurface(true);
        CopyRenderSurface(m_BackBufferColor, colorSurface);
        // The copy has just overwritten this flag with the source's value. DestroyRenderSurface
        // relies on it to leave the device's own records alone.
        m_BackBufferColor->backBuffer = true;
    }
    if (depthSurface != nullptr)
    {
        if (m_BackBufferDepth == nullptr)
            m_BackBufferDepth = AllocRenderSurface(false);
        CopyRenderSurface(m_BackBufferDepth, depthSurface);
        m_BackBufferDepth->backBuffer = true;
    }
}

// Returns a zeroed record, or null when memory runs out. No constructor runs, so a back end's
// larger record has to be valid with its remaining fields all zero.
RenderSurfaceBase* GfxDevice::AllocRenderSurface(bool color)
{
    const size_t size = RenderSurfaceRecordSize(color);
    void* memory = MallocWithLabel(size, kMemGfxDevice, 16, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, size);
    RenderSurfaceBase* surface = static_cast<RenderSurfaceBase*>(memory);
    surface->samples = 1;
    surface->colorSurface = color;
    return surface;
}

void GfxDevice::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    // No destructor runs, so whatever native objects the record refers to must have been released
    // before this.
    FreeWithLabel(surface, kMemGfxDevice);
}

void GfxDevice::CopyRenderSurface(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    // Copying a record onto itself is ruled out here because memcpy does not allow overlapping
    // memory.
    if (destination == nullptr || source == nullptr || destination == source)
        return;
    // The whole back-end record, but never more than the smaller of the two kinds' records.
    const size_t size = std::min(RenderSurfaceRecordSize(source->colorSurface),
                                 RenderSurfaceRecordSize(destination->colorSurface));
    std::memcpy(destination, source, size);
}

bool GfxDevice::IsRenderTargetSizeSupported(int32_t width, int32_t height)
{
    const int32_t limit = GetGraphicsCaps().maxRenderTextureSize;
    return width <= limit && height <= limit;
}

GfxSparseTileSize GfxDevice::CreateSparseTexture(TextureID, int32_t, int32_t, GraphicsFormat, int32_t)
{
    return GfxSparseTileSize();
}

// Frames, fences and threads

void GfxDevice::InvokeRenderThreadCallback(GfxRenderThreadCallback callback)
{
    // The base runs the callback at once, on the calling thread.
    if (callback != nullptr)
        callback(*this, 1);
}

void GfxDevice::PresentFrameWithArg(int32_t)
{
    PresentFrame();
}

bool GfxDevice::IsValidState()
{
    return true;
}

bool GfxDevice::HandleInvalidState()
{
    return true;
}

bool GfxDevice::HasCPUFencePassed(GfxCPUFence)
{
    // The base tracks no fences. Answering false would leave a caller that polls for the fence
    // waiting for a change that never comes.
    return true;
}

// Immediate mode

void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    m_ImmediateMode->Vertex(x, y, z);
}

void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    m_ImmediateMode->Normal(x, y, z);
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    m_ImmediateMode->Color(r, g, b, a);
}

void GfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    m_ImmediateMode->TexCoordAll(x, y, z);
}

void GfxDevice::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    m_ImmediateMode->TexCoord(unit, x, y, z);
}

void GfxDevice::ImmediateBegin(GfxPrimitiveType type, uint32_t channelMask)
{
    m_ImmediateMode->Begin(type, channelMask);
}

void GfxDevice::ImmediateEnd()
{
    m_ImmediateMode->End();
}

// Statistics

void GfxDevice::PrepareStereoDrawCall()
{
    m_SinglePassStereo.PrepareStereoDrawCall();
}

// Only records the values and marks the state dirty. GetGlobalDepthBias reads back these recorded
// values and does not ask the native device.
void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_State.depthBias = bias;
    m_State.slopeDepthBias = slopeBias;
    m_State.stateDirty = true;
}

void GfxDevice::GetGlobalDepthBias(float& outBias, float& outSlopeBias)
{
    outBias = m_State.depthBias;
    outSlopeBias = m_State.slopeDepthBias;
}

// Names, native access, plug-ins, compute and asynchronous work

GraphicsFormat GfxDevice::GetDefaultRenderTargetFormat()
{
    return GetGraphicsCaps().defaultRenderTargetFormat;
}

GraphicsFormat GfxDevice::GetDefaultHDRRenderTargetFormat()
{
    return GetGraphicsCaps().defaultHDRRenderTargetFormat;
}

void GfxDevice::IssuePluginEventAndData(GfxPluginEventAndDataFunction callback, int32_t eventID, void* data)
{
    if (callback != nullptr)
        callback(eventID, data);
}

void GfxDevice::IssuePluginCommandBufferEvent(GfxPluginEventAndDataFunction callback, void* data)
{
    IssuePluginEventAndData(callback, 6, data);
}

void GfxDevice::IssuePluginCustomTextureUpdate(GfxPluginTextureUpdateFunction, void*)
{
    ErrorString("IssuePluginCustomTextureUpdate is not supported by this GfxDevice");
}

void GfxDevice::InvokePluginCallbacks(int32_t)
{
    // The native plug-in registry arrives with the plug-in subsystem; until then no plug-in has a callback.
}

void GfxDevice::IssuePluginEvent(GfxPluginEventFunction callback, int32_t eventID)
{
    // Both hooks run even when the callback is null, so the tracked state is invalidated in either
    // case.
    BeforePluginRender();
    if (callback != nullptr)
        callback(eventID);
    AfterPluginRender();
}

int32_t GfxDevice::CreateBufferID()
{
    return s_NextBufferID.fetch_add(1, std::memory_order_relaxed);
}

void GfxDevice::CopyBuffer(GfxBuffer*, GfxBuffer*)
{
    // Unlike the generated empty bodies, this reports an error, since the destination would
    // otherwise keep its old contents without a sign.
    ErrorString("CopyBuffer is not supported by this GfxDevice");
}

GfxAsyncReadbackData* GfxDevice::CreateAsyncReadbackData()
{
    return VZ_NEW(GfxAsyncReadbackData, kMemGfxDevice)();
}

// Pairs with CreateAsyncReadbackData, including the label. The virtual destructor lets a device's
// derived record be deleted through the base pointer.
void GfxDevice::DeleteAsyncReadbackData(GfxAsyncReadbackData* data)
{
    VZ_DELETE(data, kMemGfxDevice);
}

void GfxDevice::SubmitAsyncReadback(GfxAsyncReadbackData*, const GfxAsyncReadbackRequest&, int32_t)
{
    // The record is not touched, so one fresh from CreateAsyncReadbackData still reads
    // kStatusFailed and its requester sees a refused request.
    ErrorString("This GfxDevice does not support asynchronous readback");
}

void GfxDevice::SetSinglePassStereo(int32_t mode)
{
    // Setting the current mode again changes nothing, so it does not dirty the state either.
    if (mode == m_SinglePassStereo.GetMode())
        return;
    m_SinglePassStereo.SetSinglePassStereo(mode);
    // Also before a back end bound the block to this device.
    m_State.stateDirty = true;
}

bool GfxDevice::GetDeviceReadyFlag()
{
    return true;
}

GfxJobsSyncPoint GfxDevice::GetDefaultGfxJobsSyncPoint()
{
    return kGfxJobsSyncEndOfFrame;
}

// The base makes no record of its own but hands the source pointer straight back.
// DestroyDeviceRecord therefore only clears the caller's pointer and frees nothing; the source
// stays with its owner.
void GfxDevice::InitDeviceRecord(void** outRecord, void* source, int32_t)
{
    if (outRecord != nullptr)
        *outRecord = source;
}

void GfxDevice::DestroyDeviceRecord(void** record)
{
    if (record != nullptr)
        *record = nullptr;
}

void GfxDevice::RunFrameCallbacks()
{
    // Every callback sees phase 0 before any sees phase 1, as on the threaded client, where phase 1
    // runs later on the render thread. Callbacks registered meanwhile wait for the next frame.
    const size_t count = m_FrameCallbacks.size();
    for (int32_t phase = 0; phase < 2; ++phase)
    {
        // The size is read again at each step because a callback may unregister one and shrink the
        // list. If count was 3 and one has gone, the loop ends at index 2 instead of reading past
        // the end.
        for (size_t i = 0; i < count && i < m_FrameCallbacks.size(); ++i)
            m_FrameCallbacks[i](*this, phase);
    }
}

bool GfxDevice::HasGpuFencePassed(GfxGpuFence)
{
    return true;
}

// Not virtual

void GfxDevice::RegisterFrameCallback(GfxDeviceFrameCallback callback)
{
    // Duplicates are not filtered: a callback registered twice runs twice in each phase and takes
    // two calls to UnregisterFrameCallback to remove.
    if (callback != nullptr)
        m_FrameCallbacks.push_back(callback);
}

void GfxDevice::UnregisterFrameCallback(GfxDeviceFrameCallback callback)
{
    for (size_t i = 0; i < m_FrameCallbacks.size(); ++i)
    {
        if (m_FrameCallbacks[i] == callback)
        {
            // Erasing moves the later elements down, so the search ends right after it. The
            // remaining callbacks keep their order.
            m_FrameCallbacks.erase(m_FrameCallbacks.begin() + i);
            return;
        }
    }
}

// Connects the stereo block to the back end's implementation and to the link it calls this device
// through. The link is a member of the device, so its address stays valid for the device's
// lifetime.
void GfxDevice::BindSinglePassStereo(ISinglePassStereoImpl* impl)
{
    InitSinglePassStereo(m_SinglePassStereo, impl, &m_StereoDeviceLink);
}

void GfxDevice::StereoDeviceLink::CalculateStereoDeviceProjection(Matrix4x4f& projection)
{
    // The link's methods are thin adapters: the stereo block sees a small interface, and each
    // question or request is answered by the device that owns it.
    m_Device.AdjustProjectionForDevice(projection);
}

void GfxDevice::StereoDeviceLink::LinkStereoConstantBuffers(const char* leftName, const char* rightName,
                                                            const char* combinedName, int32_t size)
{
    m_Device.SetStereoConstantBuffers(leftName, rightName, combinedName, size);
}

void GfxDevice::StereoDeviceLink::WriteNamedConstantBuffer(const char*, const void*, size_t)
{
    // Named constant buffers belong to the shader code, which registers none at this layer.
}

GfxRectInt GfxDevice::StereoDeviceLink::GetStereoBaseViewport()
{
    return m_Device.GetStereoBaseViewport();
}

int32_t GfxDevice::StereoDeviceLink::GetStereoRendererType()
{
    return m_Device.GetRenderer();
}

void GfxDevice::StereoDeviceLink::MarkStereoStateDirty()
{
    m_Device.SetStateDirty(true);
}

bool GfxDevice::StereoDeviceLink::IsScissorEnabled()
{
    return m_Device.IsScissorEnabled();
}

bool GfxDevice::StereoDeviceLink::IsStereoClaimedByPlugin()
{
    // Query 8 asks the rendering-extension plug-ins whether one draws stereo itself.
    return QueryRenderingExtPlugins(8, 1);
}

// Looks the layout up in the cache for its kind; the lambda is how that cache gets a declaration
// made. A kind outside the caches asserts and then goes around them, which avoids indexing past
// the array.
VertexDeclaration* GfxDevice::GetVertexDeclaration(const VertexChannelsInfo& layout, int32_t kind)
{
    if (kind < 0 || kind >= kVertexDeclarationCacheCount)
    {
        AssertMsg(false, "GetVertexDeclaration: no such declaration cache");
        return CreateVertexDeclaration(layout);
    }
    return m_VertexDeclarationCaches[kind].Get(layout, [this](const VertexChannelsInfo& key)
                                               { return CreateVertexDeclaration(key); });
}

// Creates the dynamic vertex buffer on first use, or returns null while no factory is set.
// GetDynamicVBOIfCreated is the way to ask without creating one.
DynamicVBO* GfxDevice::GetDynamicVBO()
{
    DynamicVBO* vbo = m_DynamicVBO.load(std::memory_order_acquire);
    if (vbo != nullptr || m_DynamicVBOFactory == nullptr)
        return vbo;
    Mutex::AutoLock lock(GetDynamicVBOCreationMutex());
    // Another thread may have created the buffer while this one waited for the lock, so it is read
    // again before the factory is called.
    vbo = m_DynamicVBO.load(std::memory_order_acquire);
    if (vbo == nullptr)
    {
        vbo = m_DynamicVBOFactory(*this);
        // The release store pairs with the acquire load at the top, so a thread that sees the
        // pointer without taking the lock also sees the finished object.
        m_DynamicVBO.store(vbo, std::memory_order_release);
    }
    return vbo;
}

// Can be called at every sync point of a frame: the work is done only at the one chosen in
// m_GfxJobsSyncPoint, or at any time with kGfxJobsSyncForce.
void GfxDevice::EndGraphicsJobsFrame(int32_t phase)
{
    if (phase != kGfxJobsSyncForce && phase != m_GfxJobsSyncPoint)
        return;
    EndGraphicsJobsNow();
}

void GfxDevice::EndGraphicsJobsNow()
{
    EndGeometryJobFrame();
    // Every job started this frame is finished before its buffers are used again.
    EndAllGeometryJobs(GeometryJobTable::Get().TakeStartedJobCount());
    // No geometry job writes the frame's transient buffers any more.
    ProcessPendingGfxBufferReleases();
    RunFrameCallbacks();
    // Inserted last, so the fence comes after everything the steps above issued for this frame.
    m_LastFrameEndFence = InsertCPUFence();
}

// The process-wide devices

GfxDevice& GetGfxDevice()
{
    AssertMsg(s_GfxDevice != nullptr, "GetGfxDevice called before a graphics device was created");
    return *s_GfxDevice;
}

// May return null, which suits code that can run before a device is created or after it is
// destroyed.
GfxDevice* GetUncheckedGfxDevice()
{
    return s_GfxDevice;
}

void SetGfxDevice(GfxDevice* device)
{
    // Only the pointer changes. A device that was set before is not destroyed here.
    s_GfxDevice = device;
}

bool IsGfxDevice()
{
    return s_GfxDevice != nullptr;
}

GfxDevice& GetRealGfxDevice()
{
    AssertMsg(s_RealGfxDevice != nullptr, "GetRealGfxDevice called before a graphics device was created");
    return *s_RealGfxDevice;
}

GfxDevice* GetUncheckedRealGfxDevice()
{
    return s_RealGfxDevice;
}

void SetRealGfxDevice(GfxDevice* device)
{
    s_RealGfxDevice = device;
}

void DestroyRealGfxDevice()
{
    GfxDevice* device = s_RealGfxDevice;
    // The globals are cleared before the deletion, so code run by the destructor can't reach a
    // half-destroyed device through them. When one object serves as both the real and the active
    // device, both pointers go.
    s_RealGfxDevice = nullptr;
    if (s_GfxDevice == device)
        s_GfxDevice = nullptr;
    VZ_DELETE(device, kMemGfxDevice);
}

void SetRealGfxDeviceThreadOwnership(GfxThreadID thread)
{
    s_RealGfxDeviceThread = thread;
    // A separate flag is needed because pthreads defines no portable thread id that means "none".
    s_HasRealGfxDeviceThread = true;
    // Ownership may be set before there is a real device. It is then only remembered for
    // IsRealGfxDeviceThread.
    if (s_RealGfxDevice != nullptr)
        s_RealGfxDevice->SetDeviceThread(thread);
}

bool IsRealGfxDeviceThread()
{
    // Thread ids are opaque, so they are compared with pthread_equal. The answer is false for
    // every thread until an owner has been set, and again after DestroyGfxDevice.
    return s_HasRealGfxDeviceThread && pthread_equal(s_RealGfxDeviceThread, CurrentThread::GetID()) != 0;
}

GfxDeviceShutdownHooks& GetGfxDeviceShutdownHooks()
{
    // Handed out by reference so that other subsystems can fill in their hooks. The record starts
    // zeroed, and a hook left null is skipped at shutdown.
    return s_ShutdownHooks;
}

void DestroyGfxDevice()
{
    GfxDevice* device = s_GfxDevice;
    const GfxDeviceShutdownHooks& hooks = s_ShutdownHooks;
    if (device != nullptr)
    {
        // These steps need a live device, so they run while s_GfxDevice still points at it.
        GetGfxDeviceCallbacks().cleanup.Invoke();
        if (hooks.releasePendingBuffers != nullptr)
            hooks.releasePendingBuffers();
        // Not made now if nothing drew through it. A client queues the release for its worker, which
        // runs it before it quits.
        if (DynamicVBO* vbo = device->GetDynamicVBOIfCreated())
            vbo->ReleasePendingBuffers();
        ReleaseAllDynamicBuffers();
    }
    s_GfxDevice = nullptr;
    // When the active device is also the real one, this keeps DestroyRealGfxDevice below from
    // deleting the same object a second time.
    if (device == s_RealGfxDevice)
        s_RealGfxDevice = nullptr;
    VZ_DELETE(device, kMemGfxDevice);
    // A client normally takes its real device down with it; whatever is left goes now.
    DestroyRealGfxDevice();
    s_HasRealGfxDeviceThread = false;
    // Tested only now so that a real device left without an active one has still been destroyed
    // above.
    if (device == nullptr)
        return;
    // The next device names itself; the rest of the record stays until then.
    GetGraphicsCapsForUpdate().ClearStrings();
    // What these hold named objects of the device just destroyed.
    if (hooks.clearCapabilityTableCache != nullptr)
        hooks.clearCapabilityTableCache();
    GetTextureIdMap().Clear();
    if (hooks.destroyRendererGlobals != nullptr)
        hooks.destroyRendererGlobals();
    if (hooks.destroyRenderPassSurfaceQueue != nullptr)
        hooks.destroyRenderPassSurfaceQueue();
}

void GfxDevice::WaitForAsyncUpload(const AsyncUploadHandle& handle, const AsyncUploadSettings& settings)
{
    // With no upload manager there is nothing to wait for, and the call returns at once.
    if (AsyncUploadManager* manager = GetAsyncUploadManager())
        manager->WaitForUpload(this, handle, settings);
}

#pragma once
#include <pthread.h>
#include <cstdint>

// Small value types of the device interface. Everything heavier that the operations only pass
// through (state descriptors, programs, meshes, textures) is declared by its own subsystem and only
// forward-declared here, so this header stays cheap to include everywhere.

// A 32-bit texture handle; 0 names no texture.
struct TextureID
{
    uint32_t m_ID = 0;

    TextureID() = default;
    explicit constexpr TextureID(uint32_t id) : m_ID(id) {}

    bool IsValid() const { return m_ID != 0; }
    bool operator==(const TextureID& other) const { return m_ID == other.m_ID; }
    bool operator!=(const TextureID& other) const { return m_ID != other.m_ID; }
    bool operator<(const TextureID& other) const { return m_ID < other.m_ID; }
};

// Declared with its table in Runtime/Graphics/Format/GraphicsFormat.h.
enum GraphicsFormat : uint32_t;

// Renderer codes as the rest of the engine stores them. Only four have back ends here; the others
// are codes that stored settings and other tools may still name.
enum GfxDeviceRenderer : int32_t
{
    kGfxRendererNone = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererConsoleLegacy = 13,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLESOther = 17,
    kGfxRendererDirect3D12 = 18,
    kGfxRendererVulkan = 21,
    kGfxRendererConsoleNext = 23,
};

// Devices that stream per-frame geometry through ring buffers of their own: a buffer kept mapped
// across frames by a caller gains them nothing.
inline bool StreamsDynamicGeometryItself(GfxDeviceRenderer renderer)
{
    return renderer == kGfxRendererConsoleLegacy || renderer == kGfxRendererMetal ||
           renderer == kGfxRendererDirect3D12 || renderer == kGfxRendererVulkan ||
           renderer == kGfxRendererConsoleNext;
}

// Graphics API codes of the shell (what the shell's selected-API query answers).
enum ShellGraphicsAPI : int32_t
{
    kShellAPINone = 0,
    kShellAPIOpenGLES2 = 2,
    kShellAPIOpenGLES3 = 3,
    kShellAPIMetal = 4,
};

// Process-wide threading mode, fixed at start-up. Modes 3 and 4 are further client modes that
// only arise from the mapping of requested modes; 5 is direct with concurrently usable caches.
enum GfxThreadingMode : int32_t
{
    kGfxThreadingModeDirect = 0,
    kGfxThreadingModeNonThreadedClient = 1,
    kGfxThreadingModeThreaded = 2,
    kGfxThreadingModeClient3 = 3,
    kGfxThreadingModeClient4 = 4,
    kGfxThreadingModeDirectConcurrent = 5,
};

// Where in the frame the graphics jobs are waited for.
enum GfxJobsSyncPoint : int32_t
{
    kGfxJobsSyncEndOfFrame = 0,
    kGfxJobsSyncAfterScriptUpdate = 1,
    kGfxJobsSyncAfterScriptLateUpdate = 2,
    kGfxJobsSyncWaitForPresent = 3,
    // Passed to EndGraphicsJobsFrame to synchronise whatever the sync point.
    kGfxJobsSyncForce = 4,
};

// Shader stages as indices of six-entry stage arrays.
enum ShaderType : int32_t
{
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderGeometry = 3,
    kShaderHull = 4,
    kShaderDomain = 5,
    kShaderTypeCount = 6,
};

enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Clear flags of GfxDevice::Clear.
enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

// A viewport or scissor rectangle in pixels.
struct GfxRectInt
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const GfxRectInt& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const GfxRectInt& o) const { return !(*this == o); }
};

// Tile size answered by CreateSparseTexture.
struct GfxSparseTileSize
{
    int32_t width = 1;
    int32_t height = 1;
};

// One contiguous byte range of a buffer update.
struct GfxBufferRange
{
    uint32_t offset = 0;
    uint32_t size = 0;
};

class GfxDevice;

// Frame callbacks get the device and the phase (0, then 1).
typedef void (*GfxDeviceFrameCallback)(GfxDevice& device, int32_t phase);
// Run now, or later on the render thread: flag 1 on the thread that drives the real device.
typedef void (*GfxRenderThreadCallback)(GfxDevice& device, int32_t flag);
// Native plug-in entry points.
typedef void (*GfxPluginEventFunction)(int32_t eventID);
typedef void (*GfxPluginEventAndDataFunction)(int32_t eventID, void* data);
typedef void (*GfxPluginTextureUpdateFunction)(int32_t eventID, void* data);

// A device-side fence value (CPU fences) and a GPU fence handle.
typedef uint32_t GfxCPUFence;
typedef uintptr_t GfxGpuFence;
// Index of an entry of the geometry-job table; kGeometryJobNone when no job is pending. Jobs that write
// the transient geometry take no entry (the table's entries are handed out anew every frame, and a render
// thread may still end the last frame's): their fence is the transient bit with a schedule number.
typedef int32_t GeometryJobFence;
constexpr GeometryJobFence kGeometryJobNone = -1;
constexpr GeometryJobFence kGeometryJobTransientBit = 0x40000000;
inline bool IsTransientGeometryJob(GeometryJobFence fence)
{
    return fence >= 0 && (fence & kGeometryJobTransientBit) != 0;
}

// The thread that drives a device (the same type as CurrentThread::ThreadID).
typedef pthread_t GfxThreadID;

// A compute program as a device knows it.
struct ComputeProgramHandle
{
    void* object = nullptr;
};

// The sampler state of one texture as SetTextureParams hands it over, already fitted to the device by
// the texture code. The threaded client carries it as 40 raw bytes.
struct GfxSamplerSettings
{
    int32_t dimension = 0;
    int32_t filter = 0;
    int32_t wrapU = 0;
    int32_t wrapV = 0;
    int32_t wrapW = 0;
    int32_t anisotropy = 1;
    float mipBias = 0.0f;
    uint8_t hasMipMaps = 0;
    int32_t colorSpace = 0;
    // 0 compare with less-or-equal, 1 no compare, 2 leave the device's compare state alone.
    int32_t compareMode = 2;
};
static_assert(sizeof(GfxSamplerSettings) == 40, "the threaded client copies the record as 40 bytes");

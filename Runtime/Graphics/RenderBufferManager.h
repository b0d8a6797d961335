#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include "Runtime/Graphics/RenderTextureDesc.h"

class RenderTexture;

// A pool record: linked in a ring of free textures of one description, or in the in-use list.
struct TempBufferEntry
{
    TempBufferEntry* previous = nullptr;
    TempBufferEntry* next = nullptr;
    int32_t frameStamp = 0;
    int32_t instanceID = 0;
};

enum TempRenderTextureFlags : uint32_t
{
    kTempRTCubemap = 0x1,
    kTempRTFromScript = 0x2,
    kTempRTDepthVariant = 0x4,
    kTempRTRandomWrite = 0x10,
    kTempRT2DArray = 0x20,
    kTempRTDynamicallyScalable = 0x40,
    kTempRTBindMS = 0x80,
    kTempRTMipMap = 0x100,
    kTempRTNoAutoGenerateMips = 0x200,
};

class GfxBuffer;

// A pooled GPU buffer: linked in a ring of free buffers of one key.
struct TempGfxBufferEntry
{
    TempGfxBufferEntry* previous = nullptr;
    TempGfxBufferEntry* next = nullptr;
    int32_t frameStamp = 0;
    GfxBuffer* buffer = nullptr;
};

// The GPU buffer pool key; 16 bytes without padding, hashed and compared whole.
struct TempGfxBufferKey
{
    uint64_t size;
    int32_t usageFlags;
    int32_t stride;
};
bool operator==(const TempGfxBufferKey& a, const TempGfxBufferKey& b);

struct TempGfxBufferKeyHash
{
    size_t operator()(const TempGfxBufferKey& key) const;
};

// xxHash32 of the 44 description bytes.
struct RenderTextureDescHash
{
    size_t operator()(const RenderTextureDesc& desc) const;
};

// Render targets borrowed for a few frames: a returned texture goes back to a ring under its
// description, is lent again to identical requests (newest first) and is destroyed once it has not
// been borrowed for the collection's maximum age.
class RenderBufferManager
{
public:
    RenderBufferManager() = default;
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    RenderTexture* GetTempBuffer(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat,
                                 int32_t readWrite, uint32_t flags, int32_t antiAliasing, uint32_t memoryless);
    RenderTexture* GetTempBufferWithFlags(int32_t width, int32_t height, int32_t volumeDepth, int32_t depthFormat,
                                          int32_t colorFormat, int32_t readWrite, uint32_t flags, int32_t antiAliasing,
                                          uint32_t memoryless);
    RenderTexture* GetTempBufferFromDesc(RenderTextureDesc& desc);
    void ReleaseTempBuffer(RenderTexture* texture);
    // A GPU buffer of that size, usage (target) flags and stride: a returned one when there is one,
    // else a new one; null when the size does not fit a device buffer or there is no device.
    GfxBuffer* GetTempGfxBuffer(uint64_t size, int32_t usageFlags, int32_t stride);
    void ReleaseTempGfxBuffer(GfxBuffer* buffer);
    void GarbageCollect(int32_t maxAge);
    void Cleanup();

    int32_t GetStereoMode() const { return m_StereoMode; }
    void SetStereoMode(int32_t mode) { m_StereoMode = mode; }
    size_t GetPooledCount() const;
    size_t GetLentCount() const;
    size_t GetPooledGfxBufferCount() const;

    // The current camera's pixel size for camera-relative requests; null: no camera.
    typedef bool (*CameraPixelSizeFunction)(int32_t& width, int32_t& height);
    static void SetCameraPixelSizeFunction(CameraPixelSizeFunction function);

private:
    void DestroyEntry(TempBufferEntry* entry);
    void DestroyGfxBufferEntry(TempGfxBufferEntry* entry);
    void GarbageCollectGfxBuffers(int32_t maxAge);

    // Ring heads: the most recently returned record; head->previous is the oldest.
    std::unordered_map<RenderTextureDesc, TempBufferEntry*, RenderTextureDescHash> m_Pool;
    TempBufferEntry m_InUse{&m_InUse, &m_InUse, 0, 0};
    int32_t m_StereoMode = 0;
    int32_t m_NameCounter = 0;
    int32_t m_FrameCounter = 0;
    std::unordered_map<TempGfxBufferKey, TempGfxBufferEntry*, TempGfxBufferKeyHash> m_GfxBufferPool;
    // The buffer ids handed out with pooled or lent buffers, released with the buffer.
    std::unordered_map<const GfxBuffer*, int32_t> m_GfxBufferIDs;
    int32_t m_GfxBufferFrameCounter = 0;
};

RenderBufferManager& GetRenderBufferManager();
// The start-up and shutdown steps (shutdown cleans up first).
void InitializeRenderBufferManager();
void CleanupRenderBufferManager();

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include "Runtime/Graphics/Format/TextureFormat.h"

class GfxAsyncReadbackData;
class GfxBuffer;
class Texture;

// The request handed to the device: what to copy and where to.
struct AsyncReadbackDesc
{
    int32_t resourceID = 0;
    void* destination = nullptr;
    int32_t format = 0;
    // Texture dimension minus one; 0 for buffers.
    int32_t dimensionCode = 0;
    int32_t x = 0, y = 0, z = 0;
    int32_t width = 0, height = 0, depth = 0;
    int32_t mipIndex = 0;
};
static_assert(sizeof(AsyncReadbackDesc) == 56, "the device copies requests as 56-byte blocks");

// One request's state: the device request, the destination memory and the description.
class AsyncGPUReadbackBuffer
{
public:
    enum
    {
        kInlineSize = 64
    };

    AsyncGPUReadbackBuffer() = default;
    ~AsyncGPUReadbackBuffer() { Release(); }
    AsyncGPUReadbackBuffer(const AsyncGPUReadbackBuffer&) = delete;
    AsyncGPUReadbackBuffer& operator=(const AsyncGPUReadbackBuffer&) = delete;

    void Allocate(uint64_t size, bool backgroundLabel);
    void Release();
    int32_t GetStatus() const;
    // Submits the description; returns the device status word.
    int32_t Submit(const AsyncReadbackDesc& desc, bool isTexture, int32_t textureDimension, int32_t mipCount,
                   int32_t mipWidth, int32_t mipHeight, int32_t mipDepth);
    const void* GetData() const { return m_Data; }
    uint64_t GetSize() const { return m_Size; }
    uint64_t GetLayerSize() const { return m_LayerSize; }
    GfxAsyncReadbackData* GetDeviceData() const { return m_DeviceData; }

private:
    GfxAsyncReadbackData* m_DeviceData = nullptr;
    AsyncReadbackDesc m_Desc;
    uint8_t* m_Data = nullptr;
    bool m_DataIsHeap = false;
    uint64_t m_LayerSize = 0;
    uint64_t m_Size = 0;
    alignas(16) uint8_t m_Inline[kInlineSize] = {};
};

struct AsyncReadbackNode;

// {node, version}: current while the node's version still matches.
struct AsyncGPUReadbackRequest
{
    AsyncReadbackNode* node = nullptr;
    int32_t version = 0;
    bool IsValid() const;
    // 0 done, 1 in progress, 0x7FFFFFFF failed or stale.
    int32_t GetStatus() const;
    const AsyncGPUReadbackBuffer* GetBuffer() const;
};

// The completion callback; the scripting bridge wraps managed delegates in it.
typedef std::function<void(const AsyncGPUReadbackRequest&)> AsyncReadbackCallback;

struct AsyncReadbackNode
{
    AsyncGPUReadbackBuffer buffer;
    int32_t version = 0;
    AsyncReadbackCallback callback;
};

// Polls the submitted read-backs once per frame and runs their callbacks in request order.
class AsyncReadbackManager
{
public:
    AsyncReadbackManager() = default;
    ~AsyncReadbackManager();
    AsyncReadbackManager(const AsyncReadbackManager&) = delete;
    AsyncReadbackManager& operator=(const AsyncReadbackManager&) = delete;

    AsyncGPUReadbackRequest RequestBuffer(GfxBuffer* buffer, uint32_t elementCount, uint32_t stride, uint32_t size,
                                          uint32_t offset);
    AsyncGPUReadbackRequest RequestTexture(Texture* texture, int32_t mipIndex, int32_t x, int32_t width, int32_t y,
                                           int32_t height, int32_t z, int32_t depth, TextureFormat format);
    void SetCallback(AsyncReadbackNode* node, AsyncReadbackCallback callback);
    void Update();
    void WaitAll();

private:
    AsyncReadbackNode* TakeNode();
    void Recycle(AsyncReadbackNode* node);
    static void Invoke(AsyncReadbackNode* node);

    std::list<AsyncReadbackNode*> m_Pending;
    std::list<AsyncReadbackNode*> m_Finished;
    std::list<AsyncReadbackNode*> m_Free;
};

AsyncReadbackManager& GetAsyncReadbackManager();
void CleanupAsyncReadbackManager();

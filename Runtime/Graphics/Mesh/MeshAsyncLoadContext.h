#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Utilities/CoreString.h"

class GfxBuffer;
class Mesh;

// One streamed read of a mesh's vertex bytes: queued on the load thread, converted and given buffers
// off the main thread, filled on the device side and installed by the mesh's AwakeFromLoad.
class MeshAsyncLoadContext
{
public:
    enum Status : int32_t
    {
        kPending = 0,
        kBuffersCreated = 1,
        kReadFailed = 2,
    };

    // The last reference gives the context back to its pool.
    void Release();

    void Fill(Mesh& mesh);

    uint32_t fileOffset = 0, fileSize = 0;
    core::string path;
    VertexData fileLayout;
    VertexData deviceLayout;
    const uint8_t* indexData = nullptr;
    uint32_t indexSize = 2, indexCount = 0;
    uint32_t dynamicUsage = 0, usageHint = 0;
    struct CollisionMeshData* collisionData = nullptr;
    Mesh* mesh = nullptr;
    core::string meshName;
    GfxBuffer* vertexBuffers[4] = {};
    GfxBuffer* indexBuffer = nullptr;
    bool needsConversion = false;
    const uint8_t* readData = nullptr;
    const uint8_t* deviceData = nullptr;
    // The upload manager's command of the queued read.
    AsyncUploadHandle uploadCommand;

    Status GetStatus() const { return static_cast<Status>(m_Status.load(std::memory_order_acquire)); }

private:
    // The mesh starts, waits for and completes the read.
    friend class Mesh;
    friend class MeshAsyncLoadPool;
    void Reset();
    void Finish(Status status);
    // Signalled whenever some context reaches a final status.
    static class CappedSemaphore& FinishedSemaphore();
    void ConvertAndCreateBuffers();
    static JobFence OnRead(bool success, const AsyncUploadCommandData& data);
    static void OnUpload(GfxDevice* device, const AsyncUploadCommandData& data);

    // The free pool's link; data[0] points back at this context.
    AtomicNode m_PoolLink = {};
    std::atomic<int32_t> m_Status{kPending};
    std::atomic<int32_t> m_RefCount{0};
};

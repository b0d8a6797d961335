/*
 * Takes one mesh's vertex bytes from a file read to filled device buffers, as callbacks of an
 * asynchronous upload. Fill copies what the read needs from the mesh, OnRead checks the bytes,
 * ConvertAndCreateBuffers makes the buffers and publishes the status, and OnUpload fills them.
 * Threads meet through the atomic status and the reference count. OnRead drops a reference when
 * the read fails, OnUpload once the buffers are filled, and the last Release returns the context
 * to the pool.
 */
#include "Runtime/Graphics/Mesh/MeshAsyncLoadContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshAsyncLoadPool.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Threads/CappedSemaphore.h"

CappedSemaphore& MeshAsyncLoadContext::FinishedSemaphore()
{
    // One semaphore serves all contexts, so a wake-up says only that some context finished, and a
    // waiter has to check its own status again. The heap object is not destroyed at exit, so a
    // late worker can still signal it.
    static CappedSemaphore* semaphore = new CappedSemaphore(1);
    return *semaphore;
}

void MeshAsyncLoadContext::Release()
{
    // The last holder sees every write of the others through the acquire-release count.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // The pool may hand the context out again at once, so nothing here may touch it after this
    // call.
    MeshAsyncLoadPool::Get().Return(this);
}

void MeshAsyncLoadContext::Reset()
{
    fileOffset = fileSize = 0;
    path.clear();
    VertexData empty1, empty2;
    fileLayout.Swap(empty1);
    deviceLayout.Swap(empty2);
    indexData = nullptr;
    indexSize = 2;
    indexCount = 0;
    dynamicUsage = usageHint = 0;
    collisionData = nullptr;
    mesh = nullptr;
    meshName.clear();
    for (GfxBuffer*& b : vertexBuffers)
        b = nullptr;
    indexBuffer = nullptr;
    needsConversion = false;
    readData = deviceData = nullptr;
    m_Status.store(kPending);
    uploadCommand = AsyncUploadHandle();
}

void MeshAsyncLoadContext::Fill(Mesh& owner)
{
    const StreamingInfo& info = owner.GetStreamData();
    path = info.path;
    fileOffset = info.offset;
    fileSize = info.size;
    dynamicUsage = (owner.GetDirtyFlags() & Mesh::kDynamic) != 0 ? 1 : 0;
    usageHint = (owner.GetDirtyFlags() & Mesh::kUsageHint) != 0 ? 1 : 0;
    VertexData::CopyLayout(owner.GetVertexData(), fileLayout);
    fileLayout.UpdateStreams();
    VertexChannelFormats formats;
    uint32_t changed = 0;
    GetSupportedChannelFormats(GetVertexFormatCaps(GetGraphicsCaps()), fileLayout, formats, changed);
    // The device layout starts as a copy of the file's and is rebuilt only when some channel needs
    // another format.
    VertexData::CopyLayout(fileLayout, deviceLayout);
    if (changed != 0)
        deviceLayout.UpdateLayout(fileLayout.GetVertexCount(), changed, 0, fileLayout.GetStreamsLayout(), formats);
    const SharedMeshData& shared = owner.GetSharedMeshData();
    indexSize = shared.GetIndexSize();
    indexCount = static_cast<uint32_t>(shared.indexBuffer.size() / indexSize);
    // The index bytes, like the mesh and its collision data, are borrowed rather than copied, so
    // they have to stay in place until OnUpload has run.
    indexData = shared.indexBuffer.data();
    meshName = owner.GetName();
    collisionData = &owner.GetCollisionMeshForUpdate();
    mesh = &owner;
}

void MeshAsyncLoadContext::Finish(Status status)
{
    // The release store pairs with the acquire load in GetStatus: whoever sees kBuffersCreated
    // also sees the buffer pointers. It has to precede the signal, or a woken waiter could still
    // read kPending.
    m_Status.store(status, std::memory_order_release);
    FinishedSemaphore().Signal();
}

JobFence MeshAsyncLoadContext::OnRead(bool success, const AsyncUploadCommandData& data)
{
    MeshAsyncLoadContext& self = *static_cast<MeshAsyncLoadContext*>(data.userData);
    // A read shorter than the layout would leave the buffers reading past the bytes.
    if (!success || data.buffer == nullptr || data.readSize < self.fileLayout.GetDataSize() ||
        (self.needsConversion && data.extraBuffer == nullptr))
    {
        // The status goes out before the reference, because a released context can be reused and
        // reset to kPending.
        self.Finish(kReadFailed);
        self.Release();
        return JobFence();
    }
    self.readData = static_cast<const uint8_t*>(data.buffer);
    self.deviceData = self.needsConversion ? static_cast<const uint8_t*>(data.extraBuffer) : self.readData;
    self.ConvertAndCreateBuffers();
    return JobFence();
}

void MeshAsyncLoadContext::ConvertAndCreateBuffers()
{
    if (needsConversion)
        ConvertVertexData(fileLayout.GetVertexCount(), fileLayout.GetChannelMask() & deviceLayout.GetChannelMask(),
                          fileLayout.GetLayout().streams, fileLayout.GetLayout().channels, readData,
                          deviceLayout.GetLayout().streams, deviceLayout.GetLayout().channels,
                          const_cast<uint8_t*>(deviceData));
    // The mesh holds no vertex bytes of its own: collision meshes are cooked from the device copy,
    // lent to the mesh's vertex data only for that.
    if ((mesh->GetMeshUsageFlags() & (0x8 | 0x10)) != 0)
    {
        VertexData& vertices = mesh->m_SharedData->vertexData;
        vertices.LendData(const_cast<uint8_t*>(deviceData));
        collisionData->CookRequested(*mesh);
        vertices.LendData(nullptr);
    }
    GfxDevice& device = GetGfxDevice();
    for (int s = 0; s < int(kMaxVertexStreams); ++s)
    {
        const StreamInfo& stream = deviceLayout.GetStream(s);
        // An unused stream, or a mesh without vertices, leaves the slot null, which OnUpload takes
        // as nothing to fill.
        if (stream.channelMask == 0 || deviceLayout.GetVertexCount() == 0)
            continue;
        GfxBufferDesc desc;
        desc.size = deviceLayout.GetVertexCount() * stream.stride;
        desc.stride = stream.stride;
        desc.target = kGfxBufferTargetVertex;
        desc.usage = dynamicUsage;
        vertexBuffers[s] = device.CreateBuffer(desc);
    }
    if (indexCount != 0)
    {
        GfxBufferDesc desc;
        desc.size = indexCount * indexSize;
        desc.stride = indexSize;
        desc.target = kGfxBufferTargetIndex;
        desc.usage = dynamicUsage;
        indexBuffer = device.CreateBuffer(desc);
    }
    // At this point the buffers exist but hold no data yet; OnUpload fills them.
    Finish(kBuffersCreated);
}

void MeshAsyncLoadContext::OnUpload(GfxDevice* device, const AsyncUploadCommandData& data)
{
    MeshAsyncLoadContext& self = *static_cast<MeshAsyncLoadContext*>(data.userData);
    GfxDevice& target = device != nullptr ? *device : GetGfxDevice();
    for (int s = 0; s < int(kMaxVertexStreams); ++s)
    {
        if (self.vertexBuffers[s] == nullptr)
            continue;
        // All streams lie in one block of bytes, each starting at its offset in the device layout.
        target.InitBuffer(self.vertexBuffers[s], self.deviceData + self.deviceLayout.GetStream(s).offset);
        target.SetBufferName(self.vertexBuffers[s], self.meshName.c_str());
    }
    if (self.indexBuffer != nullptr)
    {
        target.InitBuffer(self.indexBuffer, self.indexData);
        target.SetBufferName(self.indexBuffer, self.meshName.c_str());
    }
    self.Release();
}

/*
 * Loads a mesh's vertex and index bytes from a file through the async upload manager and hands the
 * finished device buffers to the mesh. StartStreamedLoad fills a pooled context from the mesh and
 * StartAsyncRead queues its read. LoadAsyncData starts a load if none is running, blocks until the
 * context's status leaves kPending, then takes the buffers over. The context is reference counted
 * and carries everything the two sides share.
 */
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshAsyncLoadContext.h"
#include "Runtime/Graphics/Mesh/MeshAsyncLoadPool.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include <cstring>
#include "Runtime/Logging/LogAssert.h"

void Mesh::StartAsyncRead(MeshAsyncLoadContext& context)
{
    // This reference belongs to the queued read, apart from the one LoadAsyncData drops. It and
    // the pending status are set before QueueUpload, because the callbacks may run before that
    // call returns.
    context.m_RefCount.fetch_add(1);
    context.m_Status.store(MeshAsyncLoadContext::kPending);
    context.needsConversion = !(context.fileLayout.GetLayout() == context.deviceLayout.GetLayout());
    // The converted copy is staged behind the read bytes, and the staging sizes are 32-bit: a copy that
    // does not fit, or a read that cannot hold the file's layout, is refused before anything is queued.
    const uint64_t extra = context.needsConversion ? uint64_t(context.deviceLayout.GetDataSize()) : 0;
    AsyncUploadManager* manager = GetAsyncUploadManager();
    if (manager == nullptr || context.path.empty() || extra > UINT32_MAX ||
        context.fileSize < context.fileLayout.GetDataSize())
    {
        // The status is set first, so a later WaitForAsyncData returns kReadFailed instead of
        // blocking. The reference taken above is dropped here because no callback was queued.
        context.Finish(MeshAsyncLoadContext::kReadFailed);
        context.Release();
        return;
    }
    AsyncUploadCallbacks callbacks;
    callbacks.readCallback = &MeshAsyncLoadContext::OnRead;
    callbacks.uploadCallback = &MeshAsyncLoadContext::OnUpload;
    callbacks.userData = &context;
    context.uploadCommand =
        manager->QueueUpload(context.path.c_str(), context.fileOffset, context.fileSize, uint32_t(extra), callbacks);
}

int32_t Mesh::WaitForAsyncData(MeshAsyncLoadContext& context)
{
    if (AsyncUploadManager::IsUploadDone(context.uploadCommand) &&
        context.GetStatus() != MeshAsyncLoadContext::kPending)
        return context.GetStatus();
    if (context.uploadCommand.command != nullptr)
    {
        const AsyncUploadSettings settings = GetAsyncUploadQualitySettings().buffer;
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->WaitForAsyncUpload(context.uploadCommand, settings);
        else if (AsyncUploadManager* manager = GetAsyncUploadManager())
            manager->WaitForUpload(nullptr, context.uploadCommand, settings);
    }
    // The semaphore is shared by the contexts, so a wake-up may belong to another load; the status
    // is tested again after each one.
    while (context.GetStatus() == MeshAsyncLoadContext::kPending)
        MeshAsyncLoadContext::FinishedSemaphore().WaitForSignal();
    return context.GetStatus();
}

AsyncUploadHandle Mesh::GetAsyncUploadCommand() const
{
    return m_AsyncLoad != nullptr ? m_AsyncLoad->uploadCommand : AsyncUploadHandle();
}

void Mesh::StartStreamedLoad()
{
    if (m_AsyncLoad != nullptr)
        return;
    m_AsyncLoad = MeshAsyncLoadPool::Get().Acquire();
    // Fill reads from the mesh, so it runs before the mesh's own layout is replaced and its bytes
    // are dropped below.
    m_AsyncLoad->Fill(*this);
    m_PositionExtremes.known = false;
    // The mesh keeps the layout the device takes, still without bytes.
    VertexData::CopyLayout(m_AsyncLoad->deviceLayout, m_SharedData->vertexData);
    m_SharedData->vertexData.Deallocate();
    StartAsyncRead(*m_AsyncLoad);
}

void Mesh::LoadAsyncData()
{
    if (m_AsyncLoad == nullptr)
        StartStreamedLoad();
    MeshAsyncLoadContext* context = m_AsyncLoad;
    if (WaitForAsyncData(*context) == MeshAsyncLoadContext::kBuffersCreated)
    {
        // The buffer set is made private first, so that releasing and replacing its buffers does
        // not touch a set another mesh still uses.
        MakeMeshBuffersPrivate();
        // A mesh loaded again over itself still holds the buffers of its earlier load.
        if (GfxDevice* device = GetUncheckedGfxDevice())
            m_MeshBuffers->ReleaseAll(*device);
        for (int s = 0; s < int(kMaxVertexStreams); ++s)
        {
            m_MeshBuffers->vertexStreams[s].buffer = context->vertexBuffers[s];
            m_MeshBuffers->vertexStreams[s].stride =
                context->vertexBuffers[s] != nullptr ? context->deviceLayout.GetStream(s).stride : 0;
        }
        m_MeshBuffers->indexBuffer = context->indexBuffer;
        VertexChannelsInfo channels;
        std::memcpy(channels.channels, GetVertexData().GetLayout().channels, sizeof(channels.channels));
        m_MeshBuffers->vertexFormat = GetMeshVertexFormatManager().GetFormatForUpdate(channels);
        m_DirtyFlags &= static_cast<uint8_t>(~(kVertexDataDirty | kIndexDataDirty));
    }
    else
        ErrorStringObject("Failed loading async data for mesh", GetInstanceID());
    // Success or failure, the mesh gives up its reference, and the null pointer lets the next call
    // start a new load.
    context->Release();
    m_AsyncLoad = nullptr;
}

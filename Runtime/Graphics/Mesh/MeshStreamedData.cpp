#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshAsyncLoadContext.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include <cstring>
#include "Runtime/Logging/LogAssert.h"

void Mesh::StartStreamedLoad()
{
    if (m_AsyncLoad != nullptr)
        return;
    m_AsyncLoad = MeshAsyncLoadContext::Acquire();
    m_AsyncLoad->Fill(*this);
    // The mesh keeps the layout the device takes, still without bytes.
    VertexData::CopyLayout(m_AsyncLoad->deviceLayout, m_SharedData->vertexData);
    m_SharedData->vertexData.Deallocate();
    m_AsyncLoad->StartRead();
}

void Mesh::CompleteStreamedLoad()
{
    if (m_AsyncLoad == nullptr)
        StartStreamedLoad();
    MeshAsyncLoadContext* context = m_AsyncLoad;
    if (context->Wait() == MeshAsyncLoadContext::kBuffersCreated)
    {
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
    context->Release();
    m_AsyncLoad = nullptr;
}

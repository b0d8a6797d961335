/*
 * Keeps a canvas's links and records in step. A link stores its owner and its slot in both lists,
 * so adding, removing and clearing have to update both sides. These changes wait for the batch
 * fence first. Removal empties slots without moving the others, and a raised flag leaves
 * compaction to the rebuild, which clears the lists and attaches again.
 */
#include "Runtime/UI/CanvasRenderData.h"

CanvasRenderRecord MakeEmptyCanvasRenderRecord()
{
    CanvasRenderRecord record;
    for (int i = 0; i < CanvasRenderRecord::kMaxInstructions; ++i)
    {
        record.materialIDs[i] = 0;
        record.subMeshes[i] = SubMesh();
    }
    record.instructionCount = 0;
    record.textureID = 0;
    record.alphaTextureID = 0;
    record.texelSize = Vector4f(0, 0, 0, 0);
    record.meshData = nullptr;
    record.recordIndex = -1;
    record.rendererToCanvas = Matrix4x4f::identity;
    record.localBounds = EmptyMinMaxAABB();
    record.canvasBounds = EmptyMinMaxAABB();
    record.rectA = record.rectB = Vector4f(0, 0, 0, 0);
    record.color = ColorRGBAf(1, 1, 1, 1);
    record.inheritedAlpha = 1.0f;
    record.clipRect = Vector4f(0, 0, 0, 0);
    record.changeLevel = 2;
    record.alphaTextureFlag = 0;
    record.clipping = 0;
    record.nestedCanvas = 0;
    record.flat = 1;
    record.cull[0] = record.cull[1] = 0;
    return record;
}

void SetCanvasRecordMesh(CanvasRenderRecord& record, SharedMeshData* mesh)
{
    // The new mesh is retained before the old one is released, so setting the same mesh again
    // cannot drop its last reference.
    if (mesh != nullptr)
        mesh->AddRef();
    if (record.meshData != nullptr)
        record.meshData->Release();
    record.meshData = mesh;
}

CanvasRenderData::CanvasRenderData()
    : worldToCanvas(Matrix4x4f::identity), links(kMemRenderer), records(kMemRenderer), vertexTotal(0), indexTotal(0), flags(0)
{
}

CanvasRenderData::~CanvasRenderData()
{
    Release();
}

void CanvasRenderData::WaitForReaders()
{
    if (batchFence != nullptr)
        SyncFence(*batchFence);
}

void CanvasRenderData::AddLink(RendererLink& link)
{
    WaitForReaders();
    // RemoveLink resets the whole link, so the fields are filled in after it.
    if (link.owner != nullptr)
        link.owner->RemoveLink(link);
    link.owner = this;
    link.linkIndex = static_cast<int32_t>(links.size());
    // Nested canvas placeholders add records without links. After one link and one placeholder,
    // the next link gets linkIndex 1 but recordIndex 2.
    link.recordIndex = static_cast<int32_t>(records.size());
    link.absoluteDepth = -1;
    links.push_back(&link);
    CanvasRenderRecord record = MakeEmptyCanvasRenderRecord();
    record.recordIndex = link.recordIndex;
    records.push_back(record);
    flags |= kRegenerateBatches | kRebuildRenderList;
}

void CanvasRenderData::RemoveLink(RendererLink& link)
{
    if (link.owner != this)
        return;
    WaitForReaders();
    if (link.linkIndex >= 0 && static_cast<size_t>(link.linkIndex) < links.size())
        links[link.linkIndex] = nullptr;
    if (link.recordIndex >= 0 && static_cast<size_t>(link.recordIndex) < records.size())
    {
        // The slot stays until the rebuild so that the other links' record indices hold.
        SetCanvasRecordMesh(records[link.recordIndex], nullptr);
    }
    // The reset makes a second removal return at the owner test.
    link = RendererLink();
    flags |= kRegenerateBatches | kRebuildRenderList;
}

void CanvasRenderData::Clear()
{
    WaitForReaders();
    for (RendererLink* link : links)
        if (link != nullptr && link->owner == this)
            *link = RendererLink();
    for (CanvasRenderRecord& record : records)
        SetCanvasRecordMesh(record, nullptr);
    links.clear();
    records.clear();
    vertexTotal = indexTotal = 0;
    flags = 0;
}

void CanvasRenderData::Release()
{
    Clear();
    links.clear_dealloc();
    records.clear_dealloc();
}

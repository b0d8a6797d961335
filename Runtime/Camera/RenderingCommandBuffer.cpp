/*
 * Turns each draw, clear and target call into a fixed payload in one stream, with the objects it
 * names kept in side lists that the payload refers to by index. A draw recorder checks its
 * arguments first, then appends to the lists, and writes the payload last, so a refused draw
 * leaves stream and lists as they were. The indices stay valid because the lists grow only at the
 * end and ClearCommands empties them together with the stream. Sheets and fences are held by
 * reference count, and ClearCommands, which the destructor also runs, gives those references back.
 */
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include <cstring>
#include <limits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/GPUFencePool.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// True from -32768 to 32767, both ends included. 32768 fails, and so does 40000, which a plain
// cast would turn into -25536. Negative values such as -1 pass and are recorded as they are.
bool FitsInt16(int32_t value)
{
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

void ReleaseFence(GPUFenceRecord* fence)
{
    // The pool does the release while it exists. Without one, the count still drops so that it
    // stays balanced with AddFence, but nothing here frees the record.
    if (GPUFencePool* pool = GetGPUFencePool())
        pool->Release(fence);
    else
        fence->refCount.fetch_sub(1, std::memory_order_release);
}
} // namespace

// The count starts at 1, so the creator already owns a reference and must end with Release.
RenderingCommandBuffer::RenderingCommandBuffer(MemLabelId label)
    : m_Label(label), m_RefCount(1), m_Stream(label), m_PropertySheets(label), m_NodeRequests(label),
      m_TextureIDs(label), m_MaterialIDs(label), m_RenderTargetIDs(label), m_Name("Unnamed command buffer"),
      m_Fences(kMemDynamicArray), m_QueueType(kQueueGraphics)
{
}

RenderingCommandBuffer::~RenderingCommandBuffer()
{
    // The lists hold plain pointers, so their own destructors would drop no references to sheets
    // or fences.
    ClearCommands();
}

void RenderingCommandBuffer::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_release) != 1)
        return;
    // Pairs with the release decrements of the other holders: their writes to the buffer are
    // visible here before it is torn down.
    std::atomic_thread_fence(std::memory_order_acquire);
    // Copied out first, because the member no longer exists once the destructor has run and the
    // free still needs it.
    const MemLabelId label = m_Label;
    this->~RenderingCommandBuffer();
    FreeWithLabel(this, label);
}

// The caller receives the copy with a count of 1. Stream payloads hold list indices rather than
// addresses, so they stay right in the copy as long as each list is copied whole and in order.
RenderingCommandBuffer* RenderingCommandBuffer::CreateCopy(MemLabelId label, const RenderingCommandBuffer& source)
{
    RenderingCommandBuffer* copy = VZ_NEW(RenderingCommandBuffer, label)(label);
    copy->m_Stream.CopyFrom(source.m_Stream);
    copy->m_PropertySheets.assign(source.m_PropertySheets.begin(), source.m_PropertySheets.end());
    // The assignment above copied bare pointers. Without this extra reference, clearing both
    // buffers would release each sheet once too often.
    for (ShaderPropertySheet* sheet : copy->m_PropertySheets)
        sheet->AddRef();
    copy->m_NodeRequests.assign(source.m_NodeRequests.begin(), source.m_NodeRequests.end());
    copy->m_TextureIDs.assign(source.m_TextureIDs.begin(), source.m_TextureIDs.end());
    copy->m_MaterialIDs.assign(source.m_MaterialIDs.begin(), source.m_MaterialIDs.end());
    copy->m_RenderTargetIDs.assign(source.m_RenderTargetIDs.begin(), source.m_RenderTargetIDs.end());
    copy->m_Name = source.m_Name;
    // Goes through AddFence instead of a plain assign, so that each record gains its reference as
    // it is added.
    for (GPUFenceRecord* fence : source.m_Fences)
        copy->AddFence(fence);
    copy->m_QueueType = kQueueGraphics;
    return copy;
}

// The copy is made at recording time, so the caller may change or destroy its own sheet
// afterwards. The reference the list holds is dropped in ClearCommands.
int32_t RenderingCommandBuffer::AddPropertySheetCopy(const ShaderPropertySheet* properties)
{
    if (properties == nullptr)
        return -1;
    ShaderPropertySheet* copy = VZ_NEW(ShaderPropertySheet, m_Label)(m_Label, *properties);
    const int32_t index = static_cast<int32_t>(m_PropertySheets.size());
    m_PropertySheets.push_back(copy);
    return index;
}

void RenderingCommandBuffer::AddDrawMesh(const Matrix4x4f& matrix, const Mesh* mesh, const Material* material,
                                         int32_t subMesh, int32_t pass, const ShaderPropertySheet* properties)
{
    // The payload keeps both in 16 bits; a wrapped index would draw the wrong sub-mesh or pass.
    if (!FitsInt16(subMesh))
    {
        ErrorString(Format("RenderingCommandBuffer: sub-mesh index %d is out of range in DrawMesh", subMesh).c_str());
        return;
    }
    if (!FitsInt16(pass))
    {
        ErrorString(Format("RenderingCommandBuffer: pass index %d is out of range in DrawMesh", pass).c_str());
        return;
    }
    DrawMeshCommand command;
    command.matrix = matrix;
    command.sheetIndex = AddPropertySheetCopy(properties);
    // The index is the list's size before the push: with two materials already listed, this draw
    // gets index 2. A null material still takes a slot, with id 0, which keeps index and entry in
    // step.
    command.materialIndex = static_cast<int32_t>(m_MaterialIDs.size());
    m_MaterialIDs.push_back(material != nullptr ? material->GetInstanceID() : 0);
    command.requestIndex = static_cast<int32_t>(m_NodeRequests.size());
    // The request repeats the material index so that it can be read without decoding the stream.
    // The renderer id is 0 because this draw comes from a mesh, and flags 0 means not instanced.
    m_NodeRequests.push_back(NodeRequest{0, mesh != nullptr ? mesh->GetInstanceID() : 0, command.materialIndex, 0});
    command.subMesh = static_cast<int16_t>(subMesh);
    command.pass = static_cast<int16_t>(pass);
    m_Stream.Write(kDrawMesh, command);
}

// Ids are not merged: adding the same id twice to an empty list returns 0, then 1.
int32_t RenderingCommandBuffer::AddTextureID(int32_t instanceID)
{
    m_TextureIDs.push_back(instanceID);
    return static_cast<int32_t>(m_TextureIDs.size()) - 1;
}

int32_t RenderingCommandBuffer::AddRenderTargetID(int32_t instanceID)
{
    m_RenderTargetIDs.push_back(instanceID);
    return static_cast<int32_t>(m_RenderTargetIDs.size()) - 1;
}

void RenderingCommandBuffer::AddSetRenderTarget(const RenderTargetIdentifier& target, uint8_t colorLoad,
                                                uint8_t colorStore, uint8_t depthLoad, uint8_t depthStore)
{
    SetRenderTargetCommand command;
    // A slot is taken even when the target is named by built-in type or property name and its
    // instance id is 0, so targetIndex is valid in each such command.
    command.targetIndex = AddRenderTargetID(target.instanceID);
    command.identifier = RenderCommandIdentifier{target.builtinType, target.nameID};
    command.mipLevel = target.mipLevel;
    command.cubeFace = target.cubeFace;
    command.depthSlice = target.depthSlice;
    command.colorLoad = colorLoad;
    command.colorStore = colorStore;
    command.depthLoad = depthLoad;
    command.depthStore = depthStore;
    m_Stream.Write(kSetRenderTarget, command);
}

void RenderingCommandBuffer::AddClearRenderTarget(uint32_t clearFlags, const ColorRGBAf& color, int32_t stencil,
                                                  float depth)
{
    ClearRenderTargetCommand command;
    command.color = color;
    command.flags = clearFlags;
    command.depth = depth;
    command.stencil = stencil;
    m_Stream.Write(kClearRenderTarget, command);
}

void RenderingCommandBuffer::AddDrawProcedural(const Matrix4x4f& matrix, const Material* material, int32_t pass,
                                               int32_t topology, int32_t vertexCount, int32_t instanceCount,
                                               const ShaderPropertySheet* properties)
{
    DrawProceduralCommand command;
    command.matrix = matrix;
    command.materialIndex = static_cast<int32_t>(m_MaterialIDs.size());
    m_MaterialIDs.push_back(material != nullptr ? material->GetInstanceID() : 0);
    command.pass = pass;
    command.topology = topology;
    command.vertexCount = vertexCount;
    command.instanceCount = instanceCount;
    command.sheetIndex = AddPropertySheetCopy(properties);
    m_Stream.Write(kDrawProcedural, command);
}

void RenderingCommandBuffer::AddDrawProceduralIndirect(const Matrix4x4f& matrix, const Material* material,
                                                       int32_t pass, int32_t topology, uint32_t argumentsBuffer,
                                                       uint32_t argumentsOffset, const ShaderPropertySheet* properties)
{
    DrawProceduralCommand command;
    command.matrix = matrix;
    command.materialIndex = static_cast<int32_t>(m_MaterialIDs.size());
    m_MaterialIDs.push_back(material != nullptr ? material->GetInstanceID() : 0);
    command.pass = pass;
    command.topology = topology;
    // The indirect draw shares the direct draw's payload: the vertex count field carries the
    // buffer id and the instance count field the byte offset. The command id tells a reader which
    // meaning applies, and it must cast both back to unsigned.
    command.vertexCount = static_cast<int32_t>(argumentsBuffer);
    command.instanceCount = static_cast<int32_t>(argumentsOffset);
    command.sheetIndex = AddPropertySheetCopy(properties);
    m_Stream.Write(kDrawProceduralIndirect, command);
}

void RenderingCommandBuffer::AddDrawMeshInstanced(const Mesh* mesh, int32_t subMesh, const Material* material,
                                                  int32_t pass, const ShaderPropertySheet* properties)
{
    if (!FitsInt16(subMesh))
    {
        ErrorString(
            Format("RenderingCommandBuffer: sub-mesh index %d is out of range in DrawMeshInstanced", subMesh).c_str());
        return;
    }
    if (!FitsInt16(pass))
    {
        ErrorString(Format("RenderingCommandBuffer: pass index %d is out of range in DrawMeshInstanced", pass).c_str());
        return;
    }
    // Tested before anything is appended, so no orphan material or request is left behind. A bad
    // sub-mesh or pass is still reported first, even without a sheet.
    if (properties == nullptr)
        return;
    DrawMeshInstancedCommand command;
    command.materialIndex = static_cast<int32_t>(m_MaterialIDs.size());
    m_MaterialIDs.push_back(material != nullptr ? material->GetInstanceID() : 0);
    command.subMesh = static_cast<int16_t>(subMesh);
    command.pass = static_cast<int16_t>(pass);
    command.sheetIndex = AddPropertySheetCopy(properties);
    command.requestIndex = static_cast<int32_t>(m_NodeRequests.size());
    m_NodeRequests.push_back(NodeRequest{0, mesh != nullptr ? mesh->GetInstanceID() : 0, command.materialIndex, 1});
    m_Stream.Write(kDrawMeshInstanced, command);
}

void RenderingCommandBuffer::AddDrawMeshInstancedIndirect(const Mesh* mesh, int32_t subMesh, const Material* material,
                                                          int32_t pass, uint32_t argumentsBuffer,
                                                          uint32_t argumentsOffset,
                                                          const ShaderPropertySheet* properties)
{
    if (!FitsInt16(subMesh))
    {
        ErrorString(Format("RenderingCommandBuffer: sub-mesh index %d is out of range in DrawMeshInstancedIndirect",
                           subMesh)
                        .c_str());
        return;
    }
    if (!FitsInt16(pass))
    {
        ErrorString(
            Format("RenderingCommandBuffer: pass index %d is out of range in DrawMeshInstancedIndirect", pass).c_str());
        return;
    }
    DrawMeshInstancedIndirectCommand command;
    command.materialIndex = static_cast<int32_t>(m_MaterialIDs.size());
    m_MaterialIDs.push_back(material != nullptr ? material->GetInstanceID() : 0);
    command.subMesh = static_cast<int16_t>(subMesh);
    command.pass = static_cast<int16_t>(pass);
    command.argumentsHandle = argumentsBuffer;
    command.argumentsOffset = argumentsOffset;
    // Unlike AddDrawMeshInstanced, a null sheet is accepted here and recorded as -1.
    command.sheetIndex = AddPropertySheetCopy(properties);
    command.requestIndex = static_cast<int32_t>(m_NodeRequests.size());
    // Instanced requests: the material must enable instancing.
    m_NodeRequests.push_back(NodeRequest{0, mesh != nullptr ? mesh->GetInstanceID() : 0, command.materialIndex, 1});
    m_Stream.Write(kDrawMeshInstancedIndirect, command);
}

void RenderingCommandBuffer::AddGetTemporaryRT(int32_t nameID, const void* description44, int32_t filterMode)
{
    AcquireTempRTCommand command = {};
    command.nameID = nameID;
    // Copies as many bytes as the payload's desc field holds, so the pointer must be non-null and
    // cover that size. The caller's memory is not needed after the call.
    std::memcpy(command.desc, description44, sizeof(command.desc));
    command.filterMode = filterMode;
    m_Stream.Write(kAcquireTempRT, command);
}

void RenderingCommandBuffer::AddReleaseTemporaryRT(int32_t nameID)
{
    // The payload is the bare name id, with no struct around it.
    m_Stream.Write(kReleaseTempRT, nameID);
}

void RenderingCommandBuffer::AddFence(GPUFenceRecord* fence)
{
    GPUFencePool::AddRef(fence);
    m_Fences.push_back(fence);
}

// Leaves the name and queue type alone, so the buffer can be recorded again under the same
// settings.
void RenderingCommandBuffer::ClearCommands()
{
    m_Stream.ResetUsedSize();
    m_NodeRequests.clear_dealloc();
    // References are dropped while the list still holds the pointers; emptying it first would leak
    // the sheets. The fences below follow the same order.
    for (ShaderPropertySheet* sheet : m_PropertySheets)
        sheet->Release();
    m_PropertySheets.clear_dealloc();
    m_TextureIDs.clear_dealloc();
    m_MaterialIDs.clear_dealloc();
    m_RenderTargetIDs.clear_dealloc();
    for (GPUFenceRecord* fence : m_Fences)
        ReleaseFence(fence);
    m_Fences.clear_dealloc();
}

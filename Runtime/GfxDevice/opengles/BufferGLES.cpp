/*
 * Turns an engine buffer description into a data-buffer usage and keeps up to two pooled data
 * buffers for it, the main one and a counter. Storage is always obtained through
 * RefreshDataBuffer, which swaps a buffer for a fresh one when the GPU may still be reading it, so
 * a pointer returned earlier can go stale after the next refresh.
 */
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESBufferPool.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"

BufferGLES::BufferGLES(const GfxBufferDesc& desc) : GfxBuffer(desc), m_DataBuffers{nullptr, nullptr}, m_Usage(0)
{
    // Without compute support a compute buffer keeps usage 0.
    const bool compute = IsComputeBuffer();
    if (compute && (GetGraphicsCaps().shaderCaps & kShaderCapCompute) == 0)
        return;
    static const int kIndexUsage[5] = {kDataBufferIndexStatic, kDataBufferIndexDynamic, kDataBufferIndexStream,
                                       kDataBufferIndexDynamic, kDataBufferIndexDynamic};
    static const int kVertexUsage[5] = {kDataBufferVertexStatic, kDataBufferVertexDynamic, kDataBufferVertexStream,
                                        kDataBufferVertexCopy, kDataBufferVertexDynamic};
    // Modes index the usage tables, so anything above 4 falls back to dynamic. Index is tested
    // before vertex: a buffer with both target bits gets an index usage.
    const uint32_t mode = desc.usage;
    if (compute)
        m_Usage = kDataBufferCompute;
    else if ((desc.target & kGfxBufferTargetIndex) != 0)
        m_Usage = mode <= 4 ? kIndexUsage[mode] : kDataBufferIndexDynamic;
    else if ((desc.target & kGfxBufferTargetVertex) != 0)
        m_Usage = mode <= 4 ? kVertexUsage[mode] : kDataBufferVertexDynamic;
}

BufferGLES::~BufferGLES()
{
    for (DataBufferGLES*& buffer : m_DataBuffers)
    {
        GetGLESBufferPool().Release(buffer);
        buffer = nullptr;
    }
}

// Replaces the slot's buffer when it is too small or in flight, otherwise returns it unchanged.
// The old contents are not carried over to a replacement, so the caller must write everything it
// needs again.
DataBufferGLES* BufferGLES::RefreshDataBuffer(int slot, uint64_t size, int usage)
{
    DataBufferGLES*& buffer = m_DataBuffers[slot];
    if (buffer != nullptr)
    {
        if (buffer->GetSize() < size || buffer->IsInUseByGpu())
        {
            GetGLESBufferPool().Release(buffer);
            buffer = nullptr;
        }
        else
        {
            if (usage == kDataBufferVertexCopy)
                buffer->EnsureAllocated(size);
            return buffer;
        }
    }
    buffer = GetGLESBufferPool().Acquire(size, usage, IsComputeBuffer());
    if (usage == kDataBufferVertexCopy)
        buffer->EnsureAllocated(size);
    return buffer;
}

void BufferGLES::Initialise(const void* initialData)
{
    RefreshDataBuffer(0, m_Desc.size, m_Usage);
    if (HasCounter())
        RefreshDataBuffer(1, 4, kDataBufferCompute);
    if (initialData != nullptr)
        RefreshDataBuffer(0, m_Desc.size, m_Usage)->Upload(0, m_Desc.size, initialData);
}

/*
 * Makes and keeps the buffers that a device shares among its draws: default vertex data of two
 * kinds and index buffers that draw quads as triangles. Each is built on first request and held in
 * a member of the device, which keeps ownership. The default vertex buffers and the 32-bit index
 * buffer can be replaced by larger ones, so a pointer from an earlier request may no longer be
 * valid after a bigger one. DeleteSharedBuffers releases them all and leaves the members empty.
 */
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TransientGfxBuffers.h"

namespace
{
// Contents above this size are built on the heap, smaller ones on the stack.
constexpr size_t kStackContentsLimit = 2000;

// The 16 bytes of each default vertex; opaque white sits in the third word.
const uint8_t kDefaultVertex0[16] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
// Seven floats, 28 bytes, repeated for each vertex of kind 1.
const float kDefaultVertex1[7] = {0.0f, 0.0f, -1.0f, 1.0f, 0.0f, 0.0f, -1.0f};

uint32_t NextPowerOfTwo(uint32_t value)
{
    // Gives 1 for 0, 8 for 5 and 8 for 8. The shift stops at 0x80000000, so for a larger value the
    // result is smaller than the input, and the caller has to check for that.
    uint32_t result = 1;
    while (result < value && result < 0x80000000u)
        result <<= 1;
    return result;
}

// Holds the contents of a buffer being made: on the stack when small.
class ContentsBlock
{
public:
    explicit ContentsBlock(size_t size) : m_Data(m_Stack)
    {
        // Exactly 2000 bytes still fit on the stack. At 16 bytes a vertex, 64 vertices take 1024
        // bytes there, while 128 take 2048 and go to the heap.
        if (size > kStackContentsLimit)
        {
            m_Heap = static_cast<uint8_t*>(VZ_MALLOC(kMemTempAlloc, size));
            m_Data = m_Heap;
        }
    }
    ~ContentsBlock()
    {
        if (m_Heap != nullptr)
            VZ_FREE(kMemTempAlloc, m_Heap);
    }
    // m_Data may point into the object's own m_Stack, and m_Heap is freed by the destructor, so a
    // copy would share or free another block's memory.
    ContentsBlock(const ContentsBlock&) = delete;
    ContentsBlock& operator=(const ContentsBlock&) = delete;
    uint8_t* Data() { return m_Data; }

private:
    alignas(16) uint8_t m_Stack[kStackContentsLimit];
    uint8_t* m_Heap = nullptr;
    uint8_t* m_Data;
};

// Writes two triangles for each quad of four consecutive vertices: quad 1 becomes 4, 5, 6 and 4,
// 6, 7. The output must hold six indices per quad. With 16-bit indices, 16384 quads reach the last
// index, 65535; beyond that the values wrap.
template <typename Index> void FillQuadIndices(Index* out, uint32_t quadCount)
{
    for (uint32_t q = 0; q < quadCount; ++q)
    {
        const Index v = Index(q * 4);
        Index* quad = out + size_t(q) * 6;
        quad[0] = v;
        quad[1] = Index(v + 1);
        quad[2] = Index(v + 2);
        quad[3] = v;
        quad[4] = Index(v + 2);
        quad[5] = Index(v + 3);
    }
}

GfxBuffer* MakeQuadIndexBuffer(GfxDevice& device, uint32_t quadCount, uint32_t indexSize)
{
    const size_t size = size_t(quadCount) * 6 * indexSize;
    // The descriptor holds a 32-bit size, so the product is formed in size_t and tested before it
    // is narrowed.
    if (size > 0xFFFFFFFFu)
        return nullptr;
    GfxBufferDesc desc;
    desc.size = uint32_t(size);
    desc.stride = indexSize;
    desc.target = kGfxBufferTargetIndex;
    GfxBuffer* buffer = device.CreateBuffer(desc);
    if (buffer == nullptr)
        return nullptr;
    std::vector<uint8_t> contents(size);
    // Any index size other than 2 is filled as 32-bit, so callers pass 2 or 4.
    if (indexSize == 2)
        FillQuadIndices(reinterpret_cast<uint16_t*>(contents.data()), quadCount);
    else
        FillQuadIndices(reinterpret_cast<uint32_t*>(contents.data()), quadCount);
    device.InitBuffer(buffer, contents.data());
    return buffer;
}
} // namespace

GfxBuffer* GfxDevice::GetDefaultVertexBuffer(int32_t kind, uint32_t vertexCount)
{
    if (kind < 0 || kind > 1)
        return nullptr;
    const uint32_t slot = uint32_t(kind);
    // The threaded client hands out the buffers it saw first; they must not be replaced under it.
    if (GetGraphicsCaps().cacheDefaultVertexBuffers && m_DefaultVertexBuffers[slot] != nullptr)
        return m_DefaultVertexBuffers[slot];
    if (vertexCount == 0)
        vertexCount = 1;
    // The stored count is the rounded capacity: after a request for 5 vertices the buffer holds 8,
    // and requests up to 8 reuse it.
    if (m_DefaultVertexBuffers[slot] != nullptr && m_DefaultVertexCounts[slot] >= vertexCount)
        return m_DefaultVertexBuffers[slot];

    const uint32_t stride = GetDefaultVertexBufferStride(kind);
    const uint32_t capacity = NextPowerOfTwo(vertexCount);
    const size_t size = size_t(capacity) * stride;
    // Refused before the old buffer is deleted, so an oversized request leaves the existing one in
    // place.
    if (capacity < vertexCount || size > 0xFFFFFFFFu)
        return nullptr;
    if (m_DefaultVertexBuffers[slot] != nullptr)
        DeleteBuffer(m_DefaultVertexBuffers[slot]);
    // Cleared before the new buffer is made, so that a failed creation leaves an empty slot rather
    // than a pointer to the deleted buffer.
    m_DefaultVertexBuffers[slot] = nullptr;
    m_DefaultVertexCounts[slot] = 0;

    GfxBufferDesc desc;
    desc.size = uint32_t(size);
    desc.stride = stride;
    desc.target = kGfxBufferTargetVertex;
    GfxBuffer* buffer = CreateBuffer(desc);
    if (buffer == nullptr)
        return nullptr;
    ContentsBlock contents(size);
    const void* vertex = kind == 1 ? static_cast<const void*>(kDefaultVertex1) : kDefaultVertex0;
    // The whole capacity is filled, not just the requested count, because later requests may use
    // the rest. Each copy reads a full stride from the pattern, so the stride must not exceed 16
    // bytes for kind 0 or 28 for kind 1.
    for (uint32_t i = 0; i < capacity; ++i)
        std::memcpy(contents.Data() + size_t(i) * stride, vertex, stride);
    InitBuffer(buffer, contents.Data());
    m_DefaultVertexBuffers[slot] = buffer;
    m_DefaultVertexCounts[slot] = capacity;
    return buffer;
}

void GfxDevice::CreateDefaultVertexBuffers()
{
    GetDefaultVertexBuffer(0, 1);
    GetDefaultVertexBuffer(1, 1);
}

GfxBuffer* GfxDevice::GetQuadIndexBuffer(uint32_t quadCount)
{
    if (quadCount <= kMaxQuads16)
    {
        // Made at full size the first time, so it never has to grow and its pointer holds until
        // DeleteSharedBuffers.
        if (m_QuadIndexBuffer16 == nullptr)
            m_QuadIndexBuffer16 = MakeQuadIndexBuffer(*this, kMaxQuads16, 2);
        return m_QuadIndexBuffer16;
    }
    if (!GetGraphicsCaps().has32BitIndexBuffer)
        return nullptr;
    if (m_QuadIndexBuffer32 == nullptr || m_QuadIndexCount32 < quadCount)
    {
        if (m_QuadIndexBuffer32 != nullptr)
            DeleteBuffer(m_QuadIndexBuffer32);
        // The count drops to zero first and is set again only on success, so after a failure the
        // next request tries anew.
        m_QuadIndexCount32 = 0;
        m_QuadIndexBuffer32 = MakeQuadIndexBuffer(*this, quadCount, 4);
        if (m_QuadIndexBuffer32 != nullptr)
            m_QuadIndexCount32 = quadCount;
    }
    return m_QuadIndexBuffer32;
}

void GfxDevice::DeleteSharedBuffers()
{
    ReleaseDeviceDynamicBuffers(*this);
    for (int slot = 0; slot < 2; ++slot)
    {
        if (m_DefaultVertexBuffers[slot] != nullptr)
            DeleteBuffer(m_DefaultVertexBuffers[slot]);
        m_DefaultVertexBuffers[slot] = nullptr;
        m_DefaultVertexCounts[slot] = 0;
    }
    if (m_QuadIndexBuffer16 != nullptr)
        DeleteBuffer(m_QuadIndexBuffer16);
    if (m_QuadIndexBuffer32 != nullptr)
        DeleteBuffer(m_QuadIndexBuffer32);
    // With the members null again, a second call deletes none of these twice, and a later request
    // builds them afresh.
    m_QuadIndexBuffer16 = m_QuadIndexBuffer32 = nullptr;
    m_QuadIndexCount32 = 0;
}

void WriteQuadIndices16(uint16_t* out, uint32_t quadCount)
{
    FillQuadIndices(out, quadCount);
}

/*
 * Draws a whole batch in one call: the per-draw constants go into one shared scratch allocation,
 * then a loop over the headers applies winding, textures, pass and buffers before DrawRanges
 * issues each draw's ranges. The headers hold counts and flags, while passes, texture bindings and
 * ranges are flat arrays read through moving cursors, so their order must match the header order.
 * The call also frees the header array, so a batch with headers can be drawn only once.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalResources.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxBatchedDraw.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"

#include <cstring>

namespace
{
// Binds one per-draw block for every shader type the binding word selects.
bool BindPerDrawBlock(MetalConstantBufferStore& store, uint32_t binding, uint32_t kind, uint32_t size,
                      const MetalScratchAllocation& allocation, uint32_t offset)
{
    bool bound = false;
    for (int32_t type = 1; type <= 3; ++type)
    {
        // Bit 24 + type selects a shader type and the four bits at 4 * type give its slot. For
        // example, 0x02000030 has bit 25 set, so type 1 is bound at slot 3 and types 2 and 3 are
        // passed over.
        if ((binding & (1u << (24 + type))) == 0)
            continue;
        store.BindExternalBuffer(type, int32_t((binding >> (4 * type)) & 0xF), kind, size, allocation, offset);
        bound = true;
    }
    return bound;
}
} // namespace

void GfxDeviceMetalBase::DrawBuffersBatched(const GfxBatchedDraw& batch)
{
    BeforeDrawCall();
    MetalConstantBufferStore& store = m_Context.constantBuffers;

    // Every draw's data at its own 64-aligned place, so that one buffer serves the whole batch.
    MetalScratchAllocation data;
    uint32_t stride = 0;
    // When the allocation fails the draws still go out, just without a per-draw data block.
    const bool hasData = batch.perDrawSize != 0 && batch.perDrawData != nullptr &&
                         AllocateBatchedDrawData(batch.drawCount, batch.perDrawSize, batch.extraSize, data, stride);
    if (hasData)
    {
        uint8_t* target = data.contents + data.offset;
        for (uint32_t d = 0; d < batch.drawCount; ++d)
        {
            uint8_t* slot = target + size_t(d) * stride;
            std::memcpy(slot, batch.perDrawData + size_t(d) * batch.perDrawSize, batch.perDrawSize);
            // The padding is cleared up to the stride, which must not be below perDrawSize. With
            // 80-byte blocks and a stride of 128, bytes 80 to 127 of each slot become zero.
            std::memset(slot + batch.perDrawSize, 0, stride - batch.perDrawSize);
        }
        // What a shader reads past the last draw is defined, not left-over memory.
        std::memset(target + size_t(batch.drawCount) * stride, 0, batch.extraSize);
    }

    const GfxTextureBinding* textures = batch.textures;
    const GfxBatchedDrawPass* pass = nullptr;
    const GfxBatchedDrawPass* nextPass = batch.passes;
    const DrawBuffersRange* ranges = batch.ranges;
    const int32_t frame = gMetalFrameCounter.load(std::memory_order_acquire);
    for (uint32_t d = 0; d < batch.drawCount && batch.headers != nullptr; ++d)
    {
        const GfxBatchedDrawHeader& header = batch.headers[d];
        const bool flipped = (header.flags & GfxBatchedDrawHeader::kFlippedWinding) != 0;
        if (flipped != m_BackfaceWinding)
            SetBackfaceMode(flipped);
        // These are set before the pass is checked, so they take effect even when the draw itself
        // is skipped below.
        if (header.firstFragmentTextureCount != 0 && textures != nullptr)
            SetTextures(kShaderFragment, header.firstFragmentTextureCount, textures);
        // No pass is current until a header carries this flag, and draws ahead of the first such
        // header are skipped.
        if ((header.flags & GfxBatchedDrawHeader::kStartsNextPass) != 0 && nextPass != nullptr)
            pass = nextPass++;
        // The cursors move over a skipped draw's records all the same.
        const DrawBuffersRange* drawRanges = ranges;
        if (ranges != nullptr)
            ranges += header.rangeCount;
        const GfxTextureBinding* vertexTextures = nullptr;
        const GfxTextureBinding* fragmentTextures = nullptr;
        if (textures != nullptr)
        {
            // One draw's bindings lie as first fragment, vertex, fragment. With counts 1, 2 and 3
            // the vertex set starts at +1, the fragment set at +3 and the next draw's records at
            // +6.
            textures += header.firstFragmentTextureCount;
            vertexTextures = textures;
            textures += header.vertexTextureCount;
            fragmentTextures = textures;
            textures += header.fragmentTextureCount;
        }

        metal::PipeKey key;
        if (pass == nullptr || !PrepareDraw(pass->declaration, pass->streams, pass->streamCount, false, key))
            continue;
        bool bound = false;
        // The offset has to match the slot filled above: with a stride of 128, draw 3 reads from
        // 384.
        if (hasData)
            bound |= BindPerDrawBlock(store, batch.perDrawDataBinding, MetalConstantBufferStore::kKindPerDrawData,
                                      batch.perDrawSize, data, d * stride);
        BufferMetal* buffer = static_cast<BufferMetal*>(header.perDrawBuffer);
        if ((header.flags & GfxBatchedDrawHeader::kHasPerDrawBuffer) != 0 && buffer != nullptr && buffer->memory.buffer)
        {
            // BeginWrite compares this stamp with the last completed frame, so a later CPU write
            // to a dynamic buffer moves to a fresh region instead of changing what this draw
            // reads.
            buffer->memory.frame = frame;
            // Binding starts after the counter header, so the shader sees the data at offset 0.
            bound |= BindPerDrawBlock(store, batch.perDrawBufferBinding, MetalConstantBufferStore::kKindPerDrawBuffer,
                                      uint32_t(buffer->GetDesc().size), buffer->memory, buffer->counterHeaderSize);
        }
        if (header.vertexTextureCount != 0 && vertexTextures != nullptr)
            SetTextures(kShaderVertex, header.vertexTextureCount, vertexTextures);
        if (header.fragmentTextureCount != 0 && fragmentTextures != nullptr)
            SetTextures(kShaderFragment, header.fragmentTextureCount, fragmentTextures);
        if (bound)
            store.BindAll(*this);
        if (drawRanges == nullptr || header.rangeCount == 0)
            continue;
        // Only a stride of 4 selects 32-bit indices; any other stride, or no index buffer, gives
        // 2.
        const uint32_t indexSize = pass->indexBuffer != nullptr && pass->indexBuffer->GetDesc().stride == 4 ? 4 : 2;
        DrawRanges(key, pass->indexBuffer, indexSize, pass->streams, pass->streamCount, drawRanges, header.rangeCount,
                   0);
    }
    // Ownership of the headers passes to this call, and they are freed even when every draw was
    // skipped.
    if (batch.headers != nullptr)
        VZ_FREE(kMemTempJobAlloc, batch.headers);
    AfterDrawCall();
    data.buffer.reset();
}

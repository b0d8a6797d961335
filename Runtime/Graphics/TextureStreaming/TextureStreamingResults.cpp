/*
 * Keeps a reference-counted block of streaming results that starts with one reference and destroys
 * itself when the last is released. Resize derives the batch layout and sizes the arrays, while
 * Reset goes through Resize with zero counts and then empties the order and the load list length.
 * Clone makes an independent block whose single reference belongs to the caller.
 */
#include "Runtime/Graphics/TextureStreaming/TextureStreamingResults.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"

TextureStreamingResults::TextureStreamingResults()
    : maxLevel(0), minLevel(0), rendererCount(0), renderersPerBatch(512), batchCount(1), loadListLength(0),
      currentMemory(0), desiredMemory(0), targetMemory(0), totalMemory(0), m_References_(1)
{
}

void TextureStreamingResults::Release()
{
    // The acquire-release decrement makes the other holders' writes visible to the thread that
    // sees 1 and destroys the block.
    if (m_References_.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        this->~TextureStreamingResults();
        FreeWithLabel(this, kMemTextureStreaming);
    }
}

TextureStreamingResults* TextureStreamingResults::Clone() const
{
    TextureStreamingResults* copy = VZ_NEW(TextureStreamingResults, kMemTextureStreaming)();
    copy->maxLevel = maxLevel;
    copy->minLevel = minLevel;
    copy->batches = batches;
    copy->textures = textures;
    copy->sortedOrder = sortedOrder;
    copy->loadList = loadList;
    copy->rendererCount = rendererCount;
    copy->renderersPerBatch = renderersPerBatch;
    copy->batchCount = batchCount;
    copy->loadListLength = loadListLength;
    copy->currentMemory = currentMemory;
    copy->desiredMemory = desiredMemory;
    copy->targetMemory = targetMemory;
    copy->totalMemory = totalMemory;
    return copy;
}

void TextureStreamingResults::Resize(int32_t textureCount, int32_t renderers, int32_t perBatch,
                                     int32_t loadListCapacity)
{
    rendererCount = renderers;
    renderersPerBatch = std::max(perBatch, 1);
    // Rounds up and keeps at least one batch: 1025 renderers at 512 give 1536 / 512 = 3, and 0
    // renderers give 1.
    batchCount = std::max(1, (renderers + renderersPerBatch - 1) / renderersPerBatch);
    batches.resize(batchCount);
    for (std::vector<StreamingBatchEntry>& batch : batches)
        batch.resize(textureCount, StreamingBatchEntry{kStreamingNoMetric, maxLevel});
    // Only added entries get this value; textures already present keep their levels.
    textures.resize(textureCount, StreamingTextureResult{kStreamingNoMetric, maxLevel, maxLevel, 0});
    loadList.resize(std::max(loadListCapacity, 0));
}

void TextureStreamingResults::Reset()
{
    Resize(0, 0, renderersPerBatch, static_cast<int32_t>(loadList.size()));
    sortedOrder.clear();
    loadListLength = 0;
}

void TextureStreamingResults::Compact()
{
    // With capacity 100, 89 textures trigger the shrink (11 > 10) and 90 do not.
    if (textures.capacity() > 0 && textures.capacity() - textures.size() > textures.capacity() / 10)
    {
        textures.shrink_to_fit();
        sortedOrder.shrink_to_fit();
        for (std::vector<StreamingBatchEntry>& batch : batches)
            batch.shrink_to_fit();
    }
}

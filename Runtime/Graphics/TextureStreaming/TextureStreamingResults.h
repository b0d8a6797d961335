#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/TextureStreaming/TextureStreamingTypes.h"

// What the job of one frame works from and leaves for the next: one array of levels per renderer
// batch (batches not computed this frame keep theirs), the merged and budgeted level of every
// texture, the priority order and the textures to upload again. Shared with the job like the data.
class TextureStreamingResults
{
public:
    TextureStreamingResults();

    void Retain() { m_References_.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    bool IsShared() const { return m_References_.load(std::memory_order_acquire) > 1; }
    TextureStreamingResults* Clone() const;

    // Sizes every array to the counts; new batch entries want nothing finer than the maximum level.
    void Resize(int32_t textureCount, int32_t rendererCount, int32_t renderersPerBatch, int32_t loadListCapacity);
    // No textures and no renderers.
    void Reset();
    // Gives back per-texture capacity when more than a tenth of it is unused.
    void Compact();

    uint8_t maxLevel;
    uint8_t minLevel;
    std::vector<std::vector<StreamingBatchEntry>> batches;
    std::vector<StreamingTextureResult> textures;
    std::vector<int32_t> sortedOrder;
    std::vector<int32_t> loadList;
    int32_t rendererCount;
    int32_t renderersPerBatch;
    int32_t batchCount;
    int32_t loadListLength;
    // Written by the job, published by the manager.
    uint64_t currentMemory;
    uint64_t desiredMemory;
    uint64_t targetMemory;
    uint64_t totalMemory;

private:
    ~TextureStreamingResults() = default;
    std::atomic<int32_t> m_References_;
};

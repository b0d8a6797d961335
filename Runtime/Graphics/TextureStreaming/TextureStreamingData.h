#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingTypes.h"

// The texture and renderer records of mip streaming, shared with the frame's job and copied before
// the main thread writes while the job holds it. Renderer references live in one pool; freed blocks
// of 1-31 entries wait in per-size free lists for a renderer with as many references.
class TextureStreamingData
{
public:
    enum
    {
        kFreeBlockSizes = 32,
    };

    TextureStreamingData();

    // Starts with one reference.
    void Retain() { m_References_.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    bool IsShared() const { return m_References_.load(std::memory_order_acquire) > 1; }
    // A private copy with every renderer's references packed together.
    TextureStreamingData* Clone() const;

    int32_t AddTexture(int32_t width, int32_t height, TextureFormat format, uint8_t forcedLevel, int32_t priority,
                       int32_t startLevel);
    void RemoveTexture(int32_t index);
    int32_t GetActiveTextureCount() const { return m_ActiveTextureCount; }
    int32_t GetFreeTextureCount() const { return m_FreeTextureCount; }
    std::vector<StreamingTexture>& GetTextures() { return m_Textures; }
    const std::vector<StreamingTexture>& GetTextures() const { return m_Textures; }
    // One byte per record: 1 while it holds a texture with a texel count.
    const std::vector<uint8_t>& GetActiveFlags() const { return m_ActiveFlags; }
    bool IsTextureActive(int32_t index) const { return m_ActiveFlags[index] != 0; }
    void RefreshActiveFlags();

    int32_t AddRenderer();
    // Moves the last record into the slot; returns the old index of the moved record, or -1.
    int32_t RemoveRenderer(int32_t index);
    std::vector<StreamingRenderer>& GetRenderers() { return m_Renderers; }
    const std::vector<StreamingRenderer>& GetRenderers() const { return m_Renderers; }

    void SetReferences(int32_t renderer, const StreamingTextureRef* references, int32_t count);
    void FreeReferences(int32_t renderer);
    const StreamingTextureRef* GetReferences(int32_t renderer) const;
    // Free entries over all entries of the pool.
    float GetFreeReferenceRatio() const;
    void DefragmentReferences();
    int32_t GetUsedReferenceCount() const { return m_UsedReferences; }
    int32_t GetFreeReferenceCount() const { return m_FreeReferences; }

private:
    ~TextureStreamingData() = default;
    void PackReferencesInto(TextureStreamingData& target) const;

    std::atomic<int32_t> m_References_;
    std::vector<StreamingTexture> m_Textures;
    std::vector<uint8_t> m_ActiveFlags;
    int32_t m_FreeTextureHead;
    int32_t m_ActiveTextureCount;
    int32_t m_FreeTextureCount;
    std::vector<StreamingRenderer> m_Renderers;
    std::vector<StreamingTextureRef> m_ReferencePool;
    int32_t m_FreeBlocks[kFreeBlockSizes];
    int32_t m_UsedReferences;
    int32_t m_FreeReferences;
};

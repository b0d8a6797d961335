/*
 * Stores the streaming records in flat vectors and hands out indices into them. Texture slots keep
 * their index for life and are recycled through a free list threaded through the records, while
 * renderer records stay dense, so removing one moves another. Each renderer owns one contiguous
 * block of the reference pool, and freed small blocks are chained by exact size. Lifetime is by
 * reference count, and a writer that finds the object shared can work on a Clone. New textures
 * count as active only after RefreshActiveFlags has run.
 */
#include "Runtime/Graphics/TextureStreaming/TextureStreamingData.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
constexpr size_t kInitialCapacity = 100;

// The format the data has on the device: Crunch data is decoded to its block format first.
TextureFormat FormatOnDevice(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatDXT1Crunched: return kTexFormatDXT1;
    case kTexFormatDXT5Crunched: return kTexFormatDXT5;
    case kTexFormatETC_RGB4Crunched: return kTexFormatETC_RGB4;
    case kTexFormatETC2_RGBA8Crunched: return kTexFormatETC2_RGBA8;
    default: return format;
    }
}
} // namespace

TextureStreamingData::TextureStreamingData()
    : m_References_(1), m_FreeTextureHead(-1), m_ActiveTextureCount(0), m_FreeTextureCount(0), m_UsedReferences(0),
      m_FreeReferences(0)
{
    // Minus one marks an empty list, here and in m_FreeTextureHead, because 0 is a valid index.
    std::fill(m_FreeBlocks, m_FreeBlocks + kFreeBlockSizes, -1);
    m_Textures.reserve(kInitialCapacity);
    m_ActiveFlags.reserve(kInitialCapacity);
    m_Renderers.reserve(kInitialCapacity);
    m_ReferencePool.reserve(kInitialCapacity);
}

void TextureStreamingData::Release()
{
    // The release half publishes this owner's writes and the acquire half lets the last owner see
    // everyone's, so destruction cannot overtake another thread's final access.
    if (m_References_.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        this->~TextureStreamingData();
        FreeWithLabel(this, kMemTextureStreaming);
    }
}

TextureStreamingData* TextureStreamingData::Clone() const
{
    TextureStreamingData* copy = VZ_NEW(TextureStreamingData, kMemTextureStreaming)();
    // Free slots are copied too, so texture indices and the free chain running through them stay
    // valid in the copy.
    copy->m_Textures = m_Textures;
    copy->m_ActiveFlags = m_ActiveFlags;
    copy->m_FreeTextureHead = m_FreeTextureHead;
    copy->m_ActiveTextureCount = m_ActiveTextureCount;
    copy->m_FreeTextureCount = m_FreeTextureCount;
    // The renderers must be copied before packing, since PackReferencesInto rewrites
    // firstReference in the target's existing records.
    copy->m_Renderers = m_Renderers;
    PackReferencesInto(*copy);
    return copy;
}

int32_t TextureStreamingData::AddTexture(int32_t width, int32_t height, TextureFormat format, uint8_t forcedLevel,
                                         int32_t priority, int32_t startLevel)
{
    int32_t index = m_FreeTextureHead;
    if (index >= 0)
    {
        // A free slot keeps the index of the next free one in levelSizes[0]. It has to be read
        // before the loop below overwrites it with a size.
        m_FreeTextureHead = m_Textures[index].levelSizes[0];
        m_ActiveFlags[index] = 0;
        --m_FreeTextureCount;
    }
    else
    {
        index = static_cast<int32_t>(m_Textures.size());
        m_Textures.emplace_back();
        m_ActiveFlags.push_back(0);
    }
    // Taken only after emplace_back, which may move the vector's storage.
    StreamingTexture& record = m_Textures[index];
    // Converted before multiplying, so large dimensions cannot overflow an integer.
    record.texelCount = static_cast<float>(width) * static_cast<float>(height);
    record.priority = static_cast<int8_t>(std::clamp(priority, -128, 127));
    record.forcedLevel = forcedLevel;
    record.requestedLevel = static_cast<uint8_t>(startLevel & kStreamingLevelMask);
    record.loadedLevel = static_cast<uint8_t>(startLevel & kStreamingLevelMask);
    const TextureFormat deviceFormat = FormatOnDevice(format);
    // Sizes accumulate from the coarsest level up, so levelSizes[m] is the memory for level m and
    // all coarser ones. For an 8x8 RGBA32 texture, levelSizes[0] exceeds levelSizes[1] by the 256
    // bytes of the top level.
    int32_t below = 0;
    for (int32_t m = kStreamingLevelCount - 1; m >= 0; --m)
    {
        below += CalculateImageSize(std::max(width >> m, 1), std::max(height >> m, 1), deviceFormat);
        record.levelSizes[m] = below;
    }
    ++m_ActiveTextureCount;
    return index;
}

void TextureStreamingData::RemoveTexture(int32_t index)
{
    StreamingTexture& record = m_Textures[index];
    // Removing a slot twice would link it into the free chain twice and give it to two textures.
    if (record.IsFree())
        return;
    record.texelCount = -1.0f;
    record.levelSizes[0] = m_FreeTextureHead;
    m_FreeTextureHead = index;
    // Cleared at once, unlike the flag of an added texture, so renderers that still refer to this
    // index are skipped.
    m_ActiveFlags[index] = 0;
    --m_ActiveTextureCount;
    ++m_FreeTextureCount;
}

void TextureStreamingData::RefreshActiveFlags()
{
    // A negative texel count marks a free slot, so the flags can be rebuilt from the records
    // alone.
    for (size_t i = 0; i < m_Textures.size(); ++i)
        m_ActiveFlags[i] = m_Textures[i].texelCount >= 0.0f ? 1 : 0;
}

int32_t TextureStreamingData::AddRenderer()
{
    StreamingRenderer record{};
    record.firstReference = -1;
    m_Renderers.push_back(record);
    return static_cast<int32_t>(m_Renderers.size()) - 1;
}

int32_t TextureStreamingData::RemoveRenderer(int32_t index)
{
    // Must come first, as the record holding the block's position is overwritten next.
    FreeReferences(index);
    const int32_t last = static_cast<int32_t>(m_Renderers.size()) - 1;
    // Keeps the records dense. With five renderers, removing 1 moves record 4 into its place and
    // returns 4; removing 4 returns -1. The moved record's references stay where they are in the
    // pool.
    m_Renderers[index] = m_Renderers[last];
    m_Renderers.pop_back();
    return last != index ? last : -1;
}

void TextureStreamingData::SetReferences(int32_t renderer, const StreamingTextureRef* references, int32_t count)
{
    // Freeing first lets an update with the same small count take its old block straight back. The
    // input must not point into this pool, because freeing overwrites an entry and growth may move
    // the storage.
    FreeReferences(renderer);
    StreamingRenderer& record = m_Renderers[renderer];
    if (count <= 0)
        return;
    int32_t first = -1;
    // Only an exact size match is reused; blocks are never split or joined.
    if (count < kFreeBlockSizes && m_FreeBlocks[count] >= 0)
    {
        first = m_FreeBlocks[count];
        m_FreeBlocks[count] = m_ReferencePool[first].textureIndex;
        m_FreeReferences -= count;
    }
    else
    {
        first = static_cast<int32_t>(m_ReferencePool.size());
        m_ReferencePool.resize(m_ReferencePool.size() + count);
    }
    std::copy(references, references + count, m_ReferencePool.begin() + first);
    m_UsedReferences += count;
    record.firstReference = first;
    // The count shares the word with other bits such as kActive, so it must fit within the mask.
    record.packed = (record.packed & ~StreamingRenderer::kReferenceCountMask) | static_cast<uint32_t>(count);
}

void TextureStreamingData::FreeReferences(int32_t renderer)
{
    StreamingRenderer& record = m_Renderers[renderer];
    const int32_t count = record.GetReferenceCount();
    if (record.firstReference >= 0 && count > 0)
    {
        // Blocks of 32 or more stay unused until the pool is packed again.
        if (count < kFreeBlockSizes)
        {
            // The first entry of a freed block holds the start of the next free block of that
            // size, so the lists need no extra memory.
            m_ReferencePool[record.firstReference].textureIndex = m_FreeBlocks[count];
            m_FreeBlocks[count] = record.firstReference;
        }
        m_UsedReferences -= count;
        // Large blocks are counted as well, though no list holds them, so the free ratio shows
        // when packing is worthwhile.
        m_FreeReferences += count;
    }
    record.firstReference = -1;
    record.packed &= ~StreamingRenderer::kReferenceCountMask;
}

const StreamingTextureRef* TextureStreamingData::GetReferences(int32_t renderer) const
{
    const StreamingRenderer& record = m_Renderers[renderer];
    // The pointer is valid only until the pool grows or is packed.
    return record.firstReference >= 0 ? m_ReferencePool.data() + record.firstReference : nullptr;
}

float TextureStreamingData::GetFreeReferenceRatio() const
{
    // With 30 used and 10 free entries the ratio is 0.25; an empty pool gives 0 rather than
    // dividing by zero.
    const int32_t all = m_UsedReferences + m_FreeReferences;
    return all > 0 ? static_cast<float>(m_FreeReferences) / static_cast<float>(all) : 0.0f;
}

void TextureStreamingData::DefragmentReferences()
{
    // A temporary receives the packed pool and, after the swaps, destroys the old storage.
    // Renderer indices do not change, only their block positions.
    TextureStreamingData packed;
    packed.m_Renderers = m_Renderers;
    PackReferencesInto(packed);
    m_Renderers.swap(packed.m_Renderers);
    m_ReferencePool.swap(packed.m_ReferencePool);
    std::copy(packed.m_FreeBlocks, packed.m_FreeBlocks + kFreeBlockSizes, m_FreeBlocks);
    m_UsedReferences = packed.m_UsedReferences;
    m_FreeReferences = 0;
}

void TextureStreamingData::PackReferencesInto(TextureStreamingData& target) const
{
    target.m_ReferencePool.clear();
    target.m_ReferencePool.reserve(std::max<size_t>(kInitialCapacity, static_cast<size_t>(m_UsedReferences)));
    std::fill(target.m_FreeBlocks, target.m_FreeBlocks + kFreeBlockSizes, -1);
    for (size_t r = 0; r < m_Renderers.size(); ++r)
    {
        // The target needs as many renderer records as this object, and its pool must be a
        // different one, since it was cleared above.
        StreamingRenderer& record = target.m_Renderers[r];
        const int32_t count = m_Renderers[r].GetReferenceCount();
        if (m_Renderers[r].firstReference < 0 || count == 0)
        {
            record.firstReference = -1;
            continue;
        }
        record.firstReference = static_cast<int32_t>(target.m_ReferencePool.size());
        const StreamingTextureRef* source = m_ReferencePool.data() + m_Renderers[r].firstReference;
        target.m_ReferencePool.insert(target.m_ReferencePool.end(), source, source + count);
    }
    target.m_UsedReferences = static_cast<int32_t>(target.m_ReferencePool.size());
    target.m_FreeReferences = 0;
}

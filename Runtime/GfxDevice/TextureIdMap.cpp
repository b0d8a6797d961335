/*
 * Maps texture identifiers to device resources through a two-level table of atomic pointers.
 * Writers and Clear take the lock, while lookups rely on acquire loads that pair with the release
 * stores in UpdateResource. Pages appear on first use and stay until Clear.
 */
#include "Runtime/GfxDevice/TextureIdMap.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

namespace
{
void ReportOutOfRange(const char* operation, uint32_t id)
{
    ErrorString(FormatString("Resource ID out of range in %s: %u (max is %u)", operation, id,
                             static_cast<uint32_t>(TextureIdMap::kMaxID))
                    .c_str());
}
} // namespace

TextureIdMap::TextureIdMap()
{
    for (std::atomic<Entry*>& page : m_Pages)
        page.store(nullptr, std::memory_order_relaxed);
}

TextureIdMap::~TextureIdMap()
{
    Clear();
}

void TextureIdMap::UpdateResource(TextureID id, void* resource)
{
    if (id.m_ID > kMaxID)
    {
        ReportOutOfRange("UpdateResource", id.m_ID);
        return;
    }
    SimpleLock::AutoLock lock(m_Lock);
    // The high bits pick the page and the low ten the entry: id 5000 is page 4, entry 904. A
    // relaxed load is enough, as pages change only under the lock held here.
    std::atomic<Entry*>& slot = m_Pages[id.m_ID >> kPageBits];
    Entry* page = slot.load(std::memory_order_relaxed);
    if (page == nullptr)
    {
        if (resource == nullptr)
            return;
        void* memory = MallocWithLabel(kPageSize * sizeof(Entry), kMemGfxDevice, alignof(Entry), __FILE__, __LINE__);
        // When memory runs out the resource is not recorded, and lookups of the id go on returning
        // null.
        if (memory == nullptr)
            return;
        page = static_cast<Entry*>(memory);
        for (int i = 0; i < kPageSize; ++i)
            new (&page[i]) Entry(nullptr);
        // Readers see either no page or a zeroed one.
        slot.store(page, std::memory_order_release);
    }
    page[id.m_ID & (kPageSize - 1)].store(resource, std::memory_order_release);
}

void* TextureIdMap::GetResource(TextureID id) const
{
    if (id.m_ID > kMaxID)
    {
        ReportOutOfRange("GetResource", id.m_ID);
        return nullptr;
    }
    return QueryResource(id);
}

void* TextureIdMap::QueryResource(TextureID id) const
{
    if (id.m_ID > kMaxID)
        return nullptr;
    const Entry* page = m_Pages[id.m_ID >> kPageBits].load(std::memory_order_acquire);
    if (page == nullptr)
        return nullptr;
    return page[id.m_ID & (kPageSize - 1)].load(std::memory_order_acquire);
}

void TextureIdMap::Clear()
{
    Clear(nullptr, nullptr);
}

void TextureIdMap::Clear(void (*release)(void* resource, void* context), void* context)
{
    SimpleLock::AutoLock lock(m_Lock);
    for (std::atomic<Entry*>& slot : m_Pages)
    {
        // Unhooking the page stops new lookups from finding it, but a reader that already loaded
        // the pointer holds no lock, so no lookup may be running during Clear. The release
        // callback runs with m_Lock held and so must not update this map.
        Entry* page = slot.exchange(nullptr, std::memory_order_acq_rel);
        if (page != nullptr && release != nullptr)
            for (int i = 0; i < kPageSize; ++i)
                if (void* resource = page[i].load(std::memory_order_relaxed))
                    release(resource, context);
        FreeWithLabel(page, kMemGfxDevice);
    }
}

TextureIdMap& GetTextureIdMap()
{
    // Static storage that outlives every texture: the pages go at process exit.
    static TextureIdMap map;
    return map;
}

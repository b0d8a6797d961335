#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Threads/SimpleLock.h"

// From TextureID to the device resource behind it, for ids below 2^20: 1024 pages of 1024 entries,
// a page allocated zero-filled when the first id of its range is stored. Writers take a light lock;
// readers index the two levels without one (a page is published only after it is filled).
class TextureIdMap
{
public:
    enum
    {
        kPageBits = 10,
        kPageCount = 1 << kPageBits,
        kPageSize = 1 << kPageBits,
        kMaxID = kPageCount * kPageSize - 1,
    };

    TextureIdMap();
    ~TextureIdMap();
    TextureIdMap(const TextureIdMap&) = delete;
    TextureIdMap& operator=(const TextureIdMap&) = delete;

    // Stores the resource of the id (null clears it); an id above kMaxID is reported and ignored.
    void UpdateResource(TextureID id, void* resource);
    // The resource of the id, null when none is stored; an id above kMaxID is reported.
    void* GetResource(TextureID id) const;
    // The same without the report, for callers that test ids of any range.
    void* QueryResource(TextureID id) const;
    // Frees every page (the map is empty afterwards).
    void Clear();
    // The same, first handing each stored resource to release: for the device that owns them.
    void Clear(void (*release)(void* resource, void* context), void* context);

private:
    typedef std::atomic<void*> Entry;
    std::atomic<Entry*> m_Pages[kPageCount];
    SimpleLock m_Lock;
};

// The process-wide map that the texture and device code share.
TextureIdMap& GetTextureIdMap();

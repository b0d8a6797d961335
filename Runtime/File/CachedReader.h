#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/File/CacheReaderBase.h"

class ResourceImage;

// The cursor every deserializer reads through. Reads inside the locked block are a compare and a
// copy; everything at a block border goes out of line. Reads outside [range start, range end) or
// the stream post the corrupted-file message once and yield zeros from then on, until Reset.
class CachedReader
{
public:
    enum
    {
        kResourceImageCount = 3
    };

    CachedReader();

    // Must precede Init: Init does not clear the out-of-bounds flag.
    void Reset();
    void Init(CacheReaderBase* cacher, uint64_t position, uint64_t size);
    // Checks and returns the final position and unlocks the block.
    uint64_t End();

    template<class T>
    void Read(T& out)
    {
        if (m_Current + sizeof(T) <= m_End)
        {
            std::memcpy(&out, m_Current, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            Read(&out, sizeof(T));
    }

    // The offset is unsigned: a position before the block wraps to a huge offset, which the first
    // compare refuses (offset + size alone could wrap back into the block).
    template<class T>
    void ReadAt(T& out, uint64_t position)
    {
        const uint64_t offset = position - static_cast<uint64_t>(m_Block) * m_CacheSize;
        const uint64_t length = static_cast<uint64_t>(m_End - m_Begin);
        if (offset <= length && length - offset >= sizeof(T))
        {
            std::memcpy(&out, m_Begin + offset, sizeof(T));
            m_Current = m_Begin + offset + sizeof(T);
        }
        else
            ReadAtSlow(&out, sizeof(T), position);
    }

    // The rest of the current block and at most one more: a value may be longer than a block.
    void Read(void* buffer, uint64_t size);
    // Any size; whole blocks go to the cacher's DirectRead.
    void ReadRange(void* buffer, uint64_t size);
    void Skip(uint64_t size);
    void Align4();
    void LockBlockAt(uint64_t position);
    void CheckRange(uint64_t position, uint64_t size);

    void SetResourceImages(ResourceImage* const* images);
    ResourceImage* GetResourceImage(int index) const { return m_ResourceImages[index]; }

    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Current - m_Begin) + static_cast<uint64_t>(m_Block) * m_CacheSize;
    }
    bool IsOutOfBounds() const { return m_OutOfBounds != 0; }
    uint64_t GetRangeEnd() const { return m_RangeEnd; }
    // What the range and the stream still hold from position on; 0 outside them. Lets readers
    // bound a stored count before they allocate for it.
    uint64_t GetRemainingBytes(uint64_t position) const
    {
        if (m_Cacher == nullptr)
            return 0;
        const uint64_t fileLength = m_Cacher->GetFileLength();
        const uint64_t end = m_RangeEnd < fileLength ? m_RangeEnd : fileLength;
        return position < end ? end - position : 0;
    }
    // A stored element count whose elements (at least elementSize bytes each) start at position:
    // the count when they fit in what is left, else 0 with the corrupted-file report. Negative
    // counts read as empty without a report.
    size_t AcceptStoredCount(int32_t count, uint64_t position, uint64_t elementSize);
    CacheReaderBase* GetCacher() const { return m_Cacher; }

private:
    void ReadAtSlow(void* buffer, uint64_t size, uint64_t position);
    void RaiseOutOfBounds();
    bool LockBlock(int32_t block);

    uint8_t* m_Current;
    uint8_t* m_Begin;
    uint8_t* m_End;
    CacheReaderBase* m_Cacher;
    int32_t m_Block;
    uint64_t m_CacheSize;
    uint64_t m_RangeStart;
    uint64_t m_RangeEnd;
    uint8_t m_OutOfBounds;
    ResourceImage* m_ResourceImages[kResourceImageCount];
};

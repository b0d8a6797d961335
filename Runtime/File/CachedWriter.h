#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/File/CacheWriterBase.h"

// The cursor every serializer writes through. The fast path never leaves the cursor at a block's
// end: a write that ends on a border goes through Write, which moves on to the next block.
class CachedWriter
{
public:
    CachedWriter();

    void InitWrite(CacheWriterBase* cacher);

    template<class T>
    void Write(const T& value)
    {
        if (m_Current + sizeof(T) < m_End)
        {
            std::memcpy(m_Current, &value, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            Write(&value, sizeof(T));
    }

    // The rest of the current block and at most one more: a value may be longer than a block.
    void Write(const void* data, uint64_t size);
    void WriteRange(const void* data, uint64_t size);
    void Align4();
    void SwitchBlock(uint64_t position);
    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Current - m_Begin) + static_cast<uint64_t>(m_Block) * m_Cacher->GetCacheSize();
    }
    bool CompleteWriting();

    CacheWriterBase* GetCacher() const { return m_Cacher; }

private:
    uint8_t* m_Current;
    uint8_t* m_Begin;
    uint8_t* m_End;
    int32_t m_Block;
    CacheWriterBase* m_Cacher;
};

#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// A stream cut into blocks of one fixed size, handed out one block at a time.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}

    // Copies size bytes from the stream position straight into buffer, bypassing the blocks.
    // False when not every byte could be read.
    virtual bool DirectRead(void* buffer, uint64_t position, uint64_t size) = 0;
    // Makes the block available as [begin, end). False when its bytes could not be read: the range
    // then holds zeros and must not be taken for data.
    virtual bool LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t block) = 0;
    virtual uint64_t GetCacheSize() const = 0;
    virtual core::string GetPathName() const = 0;
    virtual uint64_t GetFileLength() const = 0;
    // Base address when the whole stream lies in memory; the base reports an error and answers null.
    virtual void* GetAddressOfMemory();
};
